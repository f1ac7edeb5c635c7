// DlgDirList and DlgDirSelect over the sandbox's DOS namespace (drive C: is
// the home folder), and a dialog that moves through directories by double
// clicks as the program's Open File dialog does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog_harness.h"
#include "dialog_ids.h"

namespace {

using test::DialogHarness;
using Items = std::vector<std::string>;

// Exercises DlgDirList and DlgDirSelect on files that SetUp writes into the sandbox's home folder,
// which the dialogs see as drive C:. make creates a modeless DirDlg whose procedure handles
// nothing but WM_INITDIALOG. list copies a path spec into a buffer for DlgDirList and copies back
// what the call leaves there, because DlgDirList rewrites the spec when it changes directory. The
// current DOS directory is shared state between calls: a listing with a path moves it, and cwd
// reads it back.
class DirectoryList : public DialogHarness {
protected:
    // Names in both cases, two subdirectories and nested files give the listings something to
    // sort, filter, enter and leave.
    void SetUp() override {
        DialogHarness::SetUp();
        write_host("b.sql", "b");
        write_host("A.SQL", "a");
        write_host("notes.txt", "n");
        write_host("data/inner.sql", "i");
        write_host("data/deeper/x.sql", "x");
        write_host("zeta/z.txt", "z");
    }
    HWND make() {
        HWND d = CreateDialog(instance(), "DirDlg", owner_, proc([](HWND, UINT m, WPARAM, LPARAM) {
                                  return m == WM_INITDIALOG ? TRUE : FALSE;
                              }));
        return d;
    }
    Items items(HWND d, int id) { return robot_->items(GetDlgItem(d, id)).value_or(Items{}); }
    std::string text(HWND d, int id) { return robot_->text(GetDlgItem(d, id)); }
    std::string cwd() {
        char buf[260];
        DosGetCurrentDirectory(0, buf, sizeof buf);
        return buf;
    }
    // Each listing also writes the current directory, in lower case, into the ID_PATH control.
    BOOL list(HWND d, std::string& path_spec, int list_id, UINT attrs) {
        char buf[260];
        std::strcpy(buf, path_spec.c_str());
        BOOL ok = DlgDirList(d, buf, list_id, ID_PATH, attrs);
        path_spec = buf;
        return ok;
    }
};

TEST_F(DirectoryList, FilesDirectoriesAndDrivesByAttributes) {
    HWND d = make();
    ASSERT_NE(d, 0);
    struct Case {
        const char* path_spec;
        UINT attrs;
        Items want;
    } const cases[] = {
        {"*.SQL", 0, {"a.sql", "b.sql"}},
        {"*.*", 0, {"a.sql", "b.sql", "notes.txt"}},
        {"*.SQL", DDL_DIRECTORY, {"[data]", "[zeta]", "a.sql", "b.sql"}},
        {"*.SQL",
         DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE,
         {"[-c-]", "[-z-]", "[data]", "[zeta]"}},
        {"*.SQL", DDL_DRIVES | DDL_EXCLUSIVE, {"[-c-]", "[-z-]"}},
    };
    // In the expected lists, names come back lower case and sorted, directories appear as [name]
    // and drives as [-x-], and DDL_EXCLUSIVE leaves out the plain files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path_spec);
        std::string path_spec = c.path_spec;
        EXPECT_TRUE(list(d, path_spec, ID_FILES, c.attrs));
        EXPECT_EQ(items(d, ID_FILES), c.want);
        EXPECT_EQ(text(d, ID_PATH), "c:\\");
    }
}

TEST_F(DirectoryList, APathMovesIntoItsDirectoryAndLeavesThePattern) {
    HWND d = make();
    std::string path_spec = "C:\\DATA\\*.SQL";
    // A path in the spec moves the current directory and leaves only the pattern in the buffer.
    EXPECT_TRUE(list(d, path_spec, ID_FILES, 0));
    EXPECT_EQ(path_spec, "*.SQL");
    EXPECT_EQ(cwd(), "C:\\DATA");
    EXPECT_EQ(text(d, ID_PATH), "c:\\data");
    EXPECT_EQ(items(d, ID_FILES), (Items{"inner.sql"}));
    path_spec = "..\\*.SQL";
    EXPECT_TRUE(list(d, path_spec, ID_DIRS, DDL_DIRECTORY | DDL_EXCLUSIVE));
    EXPECT_EQ(cwd(), "C:\\");
    path_spec = "data";  // a directory without a pattern is entered
    EXPECT_TRUE(list(d, path_spec, ID_DIRS, DDL_DIRECTORY | DDL_EXCLUSIVE));
    EXPECT_EQ(cwd(), "C:\\DATA");
    EXPECT_EQ(items(d, ID_DIRS), (Items{"[..]", "[deeper]"}));
    // A directory that does not exist makes DlgDirList fail, and the current directory stays where
    // it was.
    path_spec = "C:\\NOWHERE\\*.SQL";
    EXPECT_FALSE(list(d, path_spec, ID_FILES, 0));
    EXPECT_EQ(cwd(), "C:\\DATA");
}

TEST_F(DirectoryList, SelectAnswersNamesDirectoriesAndDrives) {
    HWND d = make();
    std::string path_spec = "*.SQL";
    // Files, directories and drives are listed together so that each kind of entry can be selected
    // in turn.
    list(d, path_spec, ID_FILES, DDL_DIRECTORY | DDL_DRIVES);
    struct Case {
        const char* item;
        const char* name;
        BOOL directory;
    } const cases[] = {
        {"a.sql", "a.sql", FALSE}, {"[data]", "data\\", TRUE}, {"[-c-]", "c:", TRUE}};
    HWND lb = GetDlgItem(d, ID_FILES);
    for (const Case& c : cases) {
        ASSERT_GE(SendMessage(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(c.item)),
                  0);
        // out starts with a marker so that a call that writes nothing can be told apart; a
        // directory comes back with a trailing backslash and a drive with a colon, and both answer
        // TRUE.
        char out[128] = "unchanged";
        EXPECT_EQ(DlgDirSelect(d, out, ID_FILES), c.directory) << c.item;
        EXPECT_STREQ(out, c.name);
    }
    // With no selection, DlgDirSelect answers FALSE and leaves the buffer untouched.
    SendMessage(lb, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    char out[128] = "unchanged";
    EXPECT_FALSE(DlgDirSelect(d, out, ID_FILES));
    EXPECT_STREQ(out, "unchanged");
}

TEST_F(DirectoryList, DoubleClicksMoveThroughDirectoriesAndDrives) {
    // fill lists directories and drives into ID_DIRS and then files into ID_FILES from the same
    // buffer; the first call has already stripped any path from it, so the second lists the
    // pattern in the new directory.
    auto fill = [](HWND d, const char* path_spec) {
        char buf[260];
        std::strcpy(buf, path_spec);
        DlgDirList(d, buf, ID_DIRS, ID_PATH, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
        DlgDirList(d, buf, ID_FILES, ID_PATH, 0);
    };
    auto dialog_proc = [fill](HWND d, UINT m, WPARAM wp, LPARAM lp) -> BOOL {
        if (m == WM_INITDIALOG) {
            fill(d, "*.SQL");
            return TRUE;
        }
        if (m == WM_COMMAND && wp == ID_DIRS && HIWORD(static_cast<DWORD>(lp)) == LBN_DBLCLK) {
            char buf[260];
            DlgDirSelect(d, buf, ID_DIRS);
            std::strcat(buf, "*.SQL");
            fill(d, buf);
            return TRUE;
        }
        if (m == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
            EndDialog(d, static_cast<int>(wp));
            return TRUE;
        }
        return FALSE;
    };
    std::vector<Items> files;
    std::vector<std::string> paths;
    // Scrolls the entry to the top and double clicks a few pixels inside its rectangle, so the
    // click lands on that item; the ASSERT inside the step returns only from the step.
    auto double_click = [this](const char* entry) {
        return [this, entry] {
            HWND lb = GetDlgItem(dialog(), ID_DIRS);
            LRESULT i = SendMessage(lb, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(entry));
            ASSERT_GE(i, 0) << entry;
            RECT r;
            SendMessage(lb, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
            SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            robot_->double_click(lb, POINT{r.left + 5, r.top + 3});
        };
    };
    auto note = [&] {
        files.push_back(items(dialog(), ID_FILES));
        paths.push_back(text(dialog(), ID_PATH));
    };
    script({note, double_click("[data]"), note, double_click("[deeper]"), note,
            double_click("[..]"), note, double_click("[-c-]"), note,
            [&] { robot_->press("Esc"); }});
    EXPECT_EQ(DialogBox(instance(), "DirDlg", owner_, proc(dialog_proc)), IDCANCEL);
    // Double clicking [-c-] moves to drive C's own current directory, still \DATA after the
    // earlier moves, so the path does not change.
    EXPECT_EQ(paths, (std::vector<std::string>{"c:\\", "c:\\data", "c:\\data\\deeper", "c:\\data",
                                               "c:\\data"}));
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0], (Items{"a.sql", "b.sql"}));
    EXPECT_EQ(files[1], (Items{"inner.sql"}));
    EXPECT_EQ(files[2], (Items{"x.sql"}));
    EXPECT_EQ(cwd(), "C:\\DATA");  // the move outlasts the dialog
}

}  // namespace
