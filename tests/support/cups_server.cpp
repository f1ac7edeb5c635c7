/*
 * Runs a private cupsd for tests. The constructor builds a temporary folder with the two
 * configuration files, a PPD and a pass-through filter script, points CUPS_SERVER at the folder's
 * socket, forks cupsd in the foreground and polls lpstat until it reports running. Queue methods
 * shell out to lpadmin and cupsreject through client(), and a job counts as printed once the
 * filter has written its notes file. The destructor asks cupsd to end, kills it after five seconds
 * and removes the folder.
 */
#include "support/cups_server.h"

#include <cups/cups.h>

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace test {

namespace {

// A fixed path: the server is looked for here only, not on PATH.
constexpr const char* kCupsd = "/usr/sbin/cupsd";

void write_file(const std::string& path, const std::string& text, mode_t mode = 0644) {
    // The mode is set after writing; the filter script needs 0755 to be run by cupsd.
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

// A PPD describing a PDF printer whose only filter is `filter`.
std::string ppd(const std::string& filter) {
    std::ostringstream p;
    // The cupsFilter2 line gives source type, destination type, cost 0 and the filter program, so
    // every PDF job goes through `filter`.
    p << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TESTPDF.PPD\"\n"
         "*Manufacturer: \"Test\"\n*Product: \"(Test)\"\n*ModelName: \"Test PDF file\"\n"
         "*ShortNickName: \"Test PDF file\"\n*NickName: \"Test PDF file\"\n"
         "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
         "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
         "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
      << "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 " << filter << "\"\n";
    // Sizes are in points (72 per inch): Letter is 8.5 x 11 in, so 612 x 792.
    const char* sizes[][3] = {{"Letter", "US Letter", "612 792"},
                              {"A4", "A4", "595 842"},
                              {"Legal", "US Legal", "612 1008"},
                              {"A5", "A5", "420 595"}};
    // PageSize and PageRegion offer the same four sizes, each with A4 as default.
    for (const char* ui : {"PageSize", "PageRegion"}) {
        p << "*OpenUI *" << ui << ": PickOne\n*OrderDependency: 10 AnySetup *" << ui << "\n*Default"
          << ui << ": A4\n";
        for (auto& s : sizes) {
            p << "*" << ui << " " << s[0] << "/" << s[1] << ": \"<</PageSize[" << s[2]
              << "]>>setpagedevice\"\n";
        }
        p << "*CloseUI: *" << ui << "\n";
    }
    p << "*DefaultImageableArea: A4\n*DefaultPaperDimension: A4\n";
    for (auto& s : sizes) {
        // Quarter-inch margins: paper as an office printer takes it.
        int w = 0, h = 0;
        std::sscanf(s[2], "%d %d", &w, &h);
        // A4 gives "18 18 577 824": 595 - 18 and 842 - 18.
        p << "*ImageableArea " << s[0] << "/" << s[1] << ": \"18 18 " << w - 18 << " " << h - 18
          << "\"\n";
        p << "*PaperDimension " << s[0] << "/" << s[1] << ": \"" << s[2] << "\"\n";
    }
    return p.str();
}

}  // namespace

CupsServer::CupsServer() {
    if (::access(kCupsd, X_OK) != 0) {
        why_ = std::string(kCupsd) + " is not installed";
        return;
    }
    // Set as soon as cupsd exists, so later failures show as ok() false with available() true.
    available_ = true;
    char pattern[] = "/tmp/cups-test-XXXXXX";
    if (!::mkdtemp(pattern)) {
        why_ = "cannot make a folder";
        return;
    }
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0755);
    for (const char* sub : {"spool", "cache", "state", "log", "ppd"})
        fs::create_directories(dir_ + "/" + sub);
    // The filters run as an unprivileged user and write here.
    for (const char* sub : {"out", "tmp"}) {
        fs::create_directories(dir_ + "/" + sub);
        ::chmod((dir_ + "/" + sub).c_str(), 01777);
    }
    socket_ = dir_ + "/cups.sock";
    write_file(dir_ + "/cupsd.conf",
               "Listen " + socket_ +
                   "\nBrowsing Off\nBrowseLocalProtocols none\nDefaultShared No\n"
                   "WebInterface No\nLogLevel info\nPreserveJobHistory Yes\n"
                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                   "</Policy>\n");
    std::string user = "nobody", group = "nogroup";
    // As root, cupsd runs filters as nobody/nogroup; otherwise as the current user and group id.
    if (::geteuid() != 0) {
        // Not root: the server runs as this user, who must run the filters too.
        if (passwd* pw = ::getpwuid(::geteuid())) user = pw->pw_name;
        group = std::to_string(::getegid());
    }
    write_file(dir_ + "/cups-files.conf",
               "ServerRoot " + dir_ + "\nStateDir " + dir_ + "/state\nCacheDir " + dir_ +
                   "/cache\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ + "/tmp\nErrorLog " +
                   dir_ + "/log/error_log\nAccessLog " + dir_ + "/log/access_log\nPageLog " + dir_ +
                   "/log/page_log\nFileDevice Yes\nSandboxing Relaxed\nUser " + user + "\nGroup " +
                   group + "\n");
    // The notes come after the document, so a job with notes has arrived.
    write_file(dir_ + "/passthrough",
               "#!/bin/sh\n# Passes the document through unchanged, then notes the job.\n"
               "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi || exit 1\n"
               "printf '%s\\n' \"$3\" \"$4\" \"$5\" > " +
                   dir_ + "/out/job-$1.tmp && mv " + dir_ + "/out/job-$1.tmp " + dir_ +
                   "/out/job-$1.notes\n",
               0755);
    write_file(dir_ + "/testpdf.ppd", ppd(dir_ + "/passthrough"));
    // For the programs it starts, and for this one (where libcups may have
    // read the variable before).
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    // cupsSetServer is needed besides setenv because libcups in this process may already hold the
    // old value.
    cupsSetServer(socket_.c_str());

    pid_t pid = ::fork();
    if (pid == 0) {
        // The server dies with the test program, whatever ends it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::string log = dir_ + "/log/stdout";
        std::freopen(log.c_str(), "w", stdout);
        // stderr is opened in append mode onto the same log, so both streams land in one file.
        std::freopen(log.c_str(), "a", stderr);
        std::string conf = dir_ + "/cupsd.conf", files = dir_ + "/cups-files.conf";
        ::execl(kCupsd, kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) {
        why_ = "cannot start cupsd";
        return;
    }
    pid_ = pid;
    // Up to 100 tries 100 ms apart, about ten seconds plus the time lpstat takes.
    for (int i = 0; i < 100; ++i) {
        if (client("lpstat -r 2>/dev/null | grep -q 'is running'") == 0) return;
        int status = 0;
        // A cupsd that has already exited ends the wait early.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::ifstream log(dir_ + "/log/stdout");
    why_ = "cupsd did not start: " + std::string(std::istreambuf_iterator<char>(log), {});
    // kill_now sets pid_ to -1, so ok() answers false.
    kill_now();
}

CupsServer::~CupsServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        // Up to 50 waits of 100 ms give cupsd five seconds to end after SIGTERM.
        for (int i = 0; i < 50 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill_now();
    }
    if (!dir_.empty()) {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing in the destructor.
        fs::remove_all(dir_, ec);
    }
}

void CupsServer::kill_now() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // After this ok() is false and further calls return at once.
    pid_ = -1;
}

int CupsServer::client(const std::string& command) const {
    // The variable is set for this one shell command; WIFEXITED fails for a command killed by a
    // signal, which answers -1.
    std::string line = "CUPS_SERVER='" + socket_ + "' " + command;
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CupsServer::add_queue(const std::string& name) {
    return client("lpadmin -p " + name + " -E -v file://" + output(name) + " -P " + dir_ +
                  "/testpdf.ppd -o PageSize=A4 >/dev/null 2>&1") == 0 &&
           client("lpadmin -p " + name + " -o media-default=iso_a4_210x297mm >/dev/null 2>&1") == 0;
}

bool CupsServer::set_default(const std::string& name) {
    return client("lpadmin -d " + name + " >/dev/null 2>&1") == 0;
}

bool CupsServer::reject_jobs(const std::string& name) {
    return client("cupsreject " + name + " >/dev/null 2>&1") == 0;
}

std::string CupsServer::output(const std::string& name) const {
    return dir_ + "/out/" + name + ".pdf";
}

std::string CupsServer::job_notes(int job) const {
    // A missing notes file reads as "".
    std::ifstream in(dir_ + "/out/job-" + std::to_string(job) + ".notes");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool CupsServer::wait_for_job(int job, int seconds) const {
    // Polls every 100 ms: 20 seconds gives 200 checks; 0 or less answers false without checking.
    for (int i = 0; i < seconds * 10; ++i) {
        if (!job_notes(job).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace test
