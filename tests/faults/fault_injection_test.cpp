// Every save path of KY, the DBA and the platform on a disk that fails: full,
// failing, over a file-size limit, taking only part of a write, failing to
// flush or to rename. Whatever fails, the old file stays as it was, no
// temporary file is left behind, the pad keeps its text and the user is told.
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "core/answer.h"
#include "core/user_store.h"
#include "dba/support/exchange_files.h"
#include "disk_faults.h"
#include "exchange/exchange_file.h"
#include "exchange/output_dialogs.h"
#include "exchange/response_handling.h"
#include "ky_fixture.h"
#include "pad/pad_files.h"
#include "res/ky_ids.h"
#include "response_files.h"

namespace test {
namespace {

enum class SavePath {
    kPadSave,          // Save of a titled pad
    kPadSaveAs,        // Save As over an existing file, after "Replace existing"
    kOutputOverwrite,  // a derived table written over the output file
    kOutputAppend,     // a derived table appended to the output file
    kDerivedTable,     // the Save Derived Table dialog, over an existing file
    kProfile,          // WriteProfileString
    kUsersFile,        // the DBA's users file
    kResponse,         // the DBA's response file
};

// These names become part of gtest's test names, so they keep to letters.
std::string path_name(SavePath path) {
    switch (path) {
        case SavePath::kPadSave:
            return "PadSave";
        case SavePath::kPadSaveAs:
            return "PadSaveAs";
        case SavePath::kOutputOverwrite:
            return "OutputOverwrite";
        case SavePath::kOutputAppend:
            return "OutputAppend";
        case SavePath::kDerivedTable:
            return "DerivedTable";
        case SavePath::kProfile:
            return "Profile";
        case SavePath::kUsersFile:
            return "UsersFile";
        case SavePath::kResponse:
            return "Response";
    }
    return "?";
}

// gtest uses this to print the parameter in failure messages.
void PrintTo(SavePath path, std::ostream* out) {
    *out << path_name(path);
}

// The old contents, which every save must leave as they were when it fails.
const std::string kOld = "old text\r\n";
const std::string kNew = "SELECT * FROM t\r\n";
// A one-byte string of the zero byte, so it can be joined into a std::string; inside a literal
// converted to std::string it would end the string.
const std::string kNul(1, '\0');

// A folder's entries that a failed save may have left: hidden names (the
// temporary files) and anything else not in `expected`.
std::set<std::string> entries_of(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Each test arranges one save, runs it under a DiskFault, then checks the single message, the old
// file and the folder's entries; the path and fault come from the parameter.
class SaveFaults : public KyFixture,
                   public ::testing::WithParamInterface<std::tuple<SavePath, Fault>> {
protected:
    SavePath path() const { return std::get<0>(GetParam()); }
    Fault fault() const { return std::get<1>(GetParam()); }

    // The message KY shows for a write that failed on `name`.
    static std::string write_error_text(const std::string& name) {
        // The same message whatever the fault; the name is as the save path holds it.
        return "While attempting to open " + name + " an unknown system error occurred";
    }

    // Exactly one box, with the exclamation icon.
    void expect_one_box(const std::string& text) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].style & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
    }

    // For Save As the pad is untitled and the path buffer holds "old.sql"; the queued IDYES
    // answers the replace question and IDCANCEL the failure box, which for both kinds names
    // C:\OLD.SQL.
    void save_pad(bool save_as) {
        write_host("OLD.SQL", kOld);
        const HWND pad = make_pad(kNew);
        // Marked changed so there is something to save; after the failure it must still be marked.
        SetWindowWord(pad, PAD_CHANGED, 1);
        SetWindowWord(pad, PAD_UNTITLED, save_as ? 1 : 0);
        if (!save_as) SetWindowText(pad, "C:\\OLD.SQL");
        lstrcpy(App().szPathBuf, save_as ? "old.sql" : "C:\\OLD.SQL");
        if (save_as) expect_box(IDYES);  // Replace existing 'old.sql'?
        expect_box(IDCANCEL);
        WORD result;
        {
            DiskFault disk(fault());
            result = WritePadFile(pad, pad, save_as ? 0 : 1, 0);
            // Checked inside the scope: a save that never reached the disk would pass every check
            // below without testing anything.
            EXPECT_GT(disk.injected(), 0);
        }
        EXPECT_EQ(result, WPF_CANCELLED);
        if (save_as) {
            // The first box is the replace question; dropping it leaves only the failure to check.
            ASSERT_EQ(boxes.size(), 2u);
            boxes.erase(boxes.begin());
        }
        expect_one_box(write_error_text("C:\\OLD.SQL"));
        EXPECT_EQ(text_of(pad), kNew);
        EXPECT_EQ(GetWindowWord(pad, PAD_CHANGED), 1);
        EXPECT_EQ(GetWindowWord(pad, PAD_UNTITLED), save_as ? 1 : 0);
        EXPECT_EQ(read_host("OLD.SQL"), kOld);
        // Only the old file: no temporary file was left next to it.
        EXPECT_EQ(entries_of(home_), std::set<std::string>{"OLD.SQL"});
    }

    // A successful answer with a table, as a response in the private
    // temporary folder, where the DBA puts them; its name goes to `response_`.
    void write_answer() {
        // Creates a unique file in the temporary folder and puts its name into response_; 0 means
        // no name was made.
        ASSERT_NE(GetTempFileName(0, "rsp", 0, response_), 0);
        // A version record of 1 and a text record whose bytes, zero bytes among them, are joined
        // with kNul.
        ASSERT_TRUE(write_records(response_, {{RecVersion, word_bytes(1)},
                                              {RecText, "a\x1B\x03" + kNul + "b\r\n" + kNul}}));
    }

    void output_to_file(bool overwrite) {
        write_host("OUT.TXT", kOld);
        write_answer();
        App().fOutputToFile = 1;
        App().fOverwrite = overwrite ? 1 : 0;
        lstrcpy(App().szOutputPath, "C:\\OUT.TXT");
        // Answers the failure box.
        expect_box(IDOK);
        {
            DiskFault disk(fault());
            // The response's name reaches ProcessResponse as a global atom.
            ProcessResponse(0, GlobalAddAtom(response_));
            EXPECT_GT(disk.injected(), 0);
        }
        expect_one_box(write_error_text("C:\\OUT.TXT"));
        // Holds for both modes: an append is cut back to the old length, an overwrite keeps the
        // old file.
        EXPECT_EQ(read_host("OUT.TXT"), kOld) << "an append is cut back, an overwrite kept";
        EXPECT_EQ(entries_of(home_), std::set<std::string>{"OUT.TXT"});
    }

    void save_derived_table() {
        write_host("OUT.TXT", kOld);
        write_answer();
        // The open response is passed to the dialog as its parameter and closed after the dialog
        // returns.
        const HFILE response = _lopen(response_, OF_READ);
        ASSERT_GE(response, 0);
        // Queued steps run once the dialog is up: type the name and press OK, answer both boxes,
        // then cancel.
        robot.then([] {
            const HWND dlg = GetActiveWindow();
            SetDlgItemText(dlg, IDD_OUTPUTSAVEAS_NAME, "OUT.TXT");
            PostMessage(dlg, WM_COMMAND, IDOK, 0);
        });
        expect_box(IDOK);  // Replace existing 'OUT.TXT'?
        expect_box(IDOK);  // the failure
        robot.then([] { PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); });
        int result;
        {
            DiskFault disk(fault());
            const FARPROC proc = MakeProcInstance(
                reinterpret_cast<FARPROC>(&DIALOGOUTPUTSAVEASDLGPROC), App().hInst);
            result = DialogBoxParam(App().hInst, "DialogOutputSaveAsDlg", App().hwndFrame,
                                    reinterpret_cast<DLGPROC>(proc), response);
            FreeProcInstance(proc);
            EXPECT_GT(disk.injected(), 0);
        }
        _lclose(response);
        // The failure keeps the dialog open, so only the queued cancel closes it, answering 0.
        EXPECT_EQ(result, 0) << "the dialog stays open after the failure";
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, "Replace existing 'OUT.TXT'?");
        boxes.erase(boxes.begin());
        // The message names the file as typed in the dialog, without a drive.
        expect_one_box(write_error_text("OUT.TXT"));
        EXPECT_EQ(read_host("OUT.TXT"), kOld);
        EXPECT_EQ(entries_of(home_), std::set<std::string>{"OUT.TXT"});
    }

    void write_profile() {
        const std::string ini = root_ + "/win/WIN.INI";
        // Binary, so the CR LF line ends are written as they stand and compared byte for byte
        // below.
        std::ofstream(ini, std::ios::binary) << "[TamorKy]\r\nAcknowledge=0\r\n";
        BOOL written;
        {
            DiskFault disk(fault());
            written = WriteProfileString("TamorKy", "Acknowledge", "1");
            EXPECT_GT(disk.injected(), 0);
        }
        EXPECT_FALSE(written);
        // GetFileErrno must give the host error number of the fault, ENOSPC for a short write.
        EXPECT_EQ(GetFileErrno(), fault_errno(fault()));
        EXPECT_EQ(dba_test::read_file(ini), "[TamorKy]\r\nAcknowledge=0\r\n");
        EXPECT_EQ(entries_of(root_ + "/win"), std::set<std::string>{"WIN.INI"});
    }

    void write_users() {
        const std::string users = root_ + "/win/DBAUSERS";
        // The first user is added with no fault, so the file exists before the failing add.
        ASSERT_EQ(dba::UserStore(users).add("adam", "pw"), "");
        const std::string before = dba_test::read_file(users);
        std::string why;
        {
            DiskFault disk(fault());
            why = dba::UserStore(users).add("eve", "pw");
            EXPECT_GT(disk.injected(), 0);
        }
        EXPECT_EQ(why, "cannot write " + users + ": " + std::strerror(fault_errno(fault())));
        EXPECT_EQ(dba_test::read_file(users), before);
        EXPECT_EQ(entries_of(root_ + "/win"), std::set<std::string>{"DBAUSERS"});
        // The old user still verifies, so the store was not damaged.
        EXPECT_TRUE(dba::UserStore(users).verify("adam", "pw"));
    }

    // Builds a database with a table t, a users file and a request, then answers the request under
    // the fault.
    void write_response() {
        const std::string folder = root_ + "/dba";
        std::filesystem::create_directories(folder);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder + "/test.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1), (2);", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        ASSERT_EQ(dba::UserStore(folder + "/users").add("adam", "pw"), "");
        dba_test::write_file(folder + "/req",
                             dba_test::request_bytes("adam", "pw", "SELECT * FROM t"));
        dba::AnswerOptions options;
        options.settings.database = folder + "/test.db";
        options.users_path = folder + "/users";
        dba::AnswerOutcome outcome;
        {
            DiskFault disk(fault());
            outcome = dba::answer_request(folder + "/req", folder + "/resp", options);
            EXPECT_GT(disk.injected(), 0);
        }
        // The answer fails and so does the error answer written in its place.
        EXPECT_FALSE(outcome.written) << "not even the short error answer fits";
        EXPECT_NE(outcome.error.find(std::strerror(fault_errno(fault()))), std::string::npos)
            << outcome.error;
        // No response file and no temporary file: only what existed before.
        EXPECT_EQ(entries_of(folder), (std::set<std::string>{"req", "test.db", "users"}));
    }

    // Receives the response file's name from GetTempFileName.
    char response_[144] = {};
};

TEST_P(SaveFaults, OldFileStaysAndTheUserIsTold) {
    // Only the append writes in place and so never renames; neither it nor the DBA's response
    // flushes.
    const bool writes_in_place = path() == SavePath::kOutputAppend;
    const bool flushes = !writes_in_place && path() != SavePath::kResponse;
    // Three of the 48 pairs are skipped: Append with RenameFails, Append with FlushFails and
    // Response with FlushFails.
    if ((writes_in_place && fault() == Fault::kRenameFails) ||
        (!flushes && fault() == Fault::kFlushFails)) {
        GTEST_SKIP() << "this path neither flushes nor renames";
    }
    switch (path()) {
        case SavePath::kPadSave:
            return save_pad(false);
        case SavePath::kPadSaveAs:
            return save_pad(true);
        case SavePath::kOutputOverwrite:
            return output_to_file(true);
        case SavePath::kOutputAppend:
            return output_to_file(false);
        case SavePath::kDerivedTable:
            return save_derived_table();
        case SavePath::kProfile:
            return write_profile();
        case SavePath::kUsersFile:
            return write_users();
        case SavePath::kResponse:
            return write_response();
    }
}

// Every path with every fault; a test is named like PadSave_NoSpace.
INSTANTIATE_TEST_SUITE_P(
    EveryPathAndFault, SaveFaults,
    ::testing::Combine(::testing::Values(SavePath::kPadSave, SavePath::kPadSaveAs,
                                         SavePath::kOutputOverwrite, SavePath::kOutputAppend,
                                         SavePath::kDerivedTable, SavePath::kProfile,
                                         SavePath::kUsersFile, SavePath::kResponse),
                       ::testing::Values(Fault::kNoSpace, Fault::kIoError, Fault::kTooLarge,
                                         Fault::kShortWrite, Fault::kFlushFails,
                                         Fault::kRenameFails)),
    [](const auto& info) {
        return path_name(std::get<0>(info.param)) + "_" + fault_name(std::get<1>(info.param));
    });

// The count of faults injected, for the record.
class FaultCount : public ::testing::Environment {
public:
    // Runs once after every test, so the count covers the whole run.
    void TearDown() override { std::printf("disk faults injected: %d\n", DiskFault::total()); }
};
// gtest owns the environment once added; the constant exists only so the registration runs at
// start-up.
[[maybe_unused]] ::testing::Environment* const kFaultCount =
    ::testing::AddGlobalTestEnvironment(new FaultCount);

}  // namespace
}  // namespace test
