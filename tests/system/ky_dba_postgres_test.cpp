// KY with the DBA on PostgreSQL, as real processes on a private desktop: the
// DBA's Engine, Login and Connection settings point at a private cluster,
// KY's demo login is a role of the server, and a query gives its table in a
// new pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dba/support/pg_cluster.h"
#include "support/desktop_session.h"

namespace {

// The function-local static builds the cluster on first use and keeps it until the program ends.
dba_test::PgCluster& cluster() {
    static dba_test::PgCluster instance;
    return instance;
}

// Binary mode keeps the \r of each CRLF line, which the password search below stops at.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KyDbaPostgres, AQueryOnTheServerGivesItsTableInANewPad) {
    dba_test::PgCluster& pg = cluster();
    if (!pg.available()) GTEST_SKIP() << "PostgreSQL cannot be tested here: " << pg.why();
    ASSERT_TRUE(pg.ok()) << pg.why();
    DesktopSession session{KY_BINARY_DIR};
    ASSERT_TRUE(session.ok());
    session.use_robot_script();
    auto setup = session.run("dba/app/dba", {"/setup-demo"});
    ASSERT_EQ(setup.status, 0) << setup.out;

    // KY's demo login becomes a role of the server, with the same password.
    const std::string ini_path = session.windir() + "/WIN.INI";
    std::string ini = read_all(ini_path);
    auto at = ini.find("UserPassword=");
    ASSERT_NE(at, std::string::npos) << ini;
    // 13 is the length of "UserPassword=", so at moves to the password's first character; the
    // password runs to the \r ending its line.
    at += 13;
    const std::string password = ini.substr(at, ini.find('\r', at) - at);
    ASSERT_EQ(pg.sql("CREATE ROLE demo LOGIN PASSWORD '" + password + "'"), "");
    ASSERT_EQ(pg.sql("CREATE DATABASE shop OWNER demo"), "");
    // The table goes into shop, named by the extra argument, and is handed to demo so that the
    // demo login can query it.
    ASSERT_EQ(pg.sql("CREATE TABLE stock(item text, qty int); "
                     "INSERT INTO stock VALUES ('Alpha', 42), ('Beta', 7); "
                     "ALTER TABLE stock OWNER TO demo",
                     "shop"),
              "");
    {
        // The section is appended after /setup-demo wrote the file, and the block closes the
        // stream before KY is started.
        std::ofstream out(ini_path, std::ios::binary | std::ios::app);
        out << "[TamorDba]\r\nEngine=PostgreSQL\r\nLogin=Server\r\nConnection=" << pg.server("shop")
            << "\r\n";
    }

    ASSERT_TRUE(session.start_ky());
    // Polls the robot's find for a window of the class for up to 8 seconds.
    auto showing = [&](const std::string& cls) {
        return DesktopSession::wait_until(
            [&] {
                return session.robot({"find", cls}).status == 0;
            },
            std::chrono::seconds(8));
    };
    ASSERT_TRUE(showing("Ky"));
    ASSERT_TRUE(showing("TamorDba"));
    ASSERT_EQ(session.robot({"idle", "@TamorDba"}).status, 0);
    ASSERT_EQ(session.robot({"idle", "@Ky"}).status, 0);
    auto pads = [&] {
        std::vector<Child> out;
        for (const Child& c : parse_children(session.robot({"children", "@Ky"}).out))
            if (c.cls == "Dialog") out.push_back(c);
        return out;
    };
    const auto before = pads();
    // One pad exists before the query, so the result pad is the one whose handle differs.
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(session.robot({"type", "@Ky", "SELECT item, qty FROM stock ORDER BY qty"}).status, 0);
    ASSERT_EQ(session.robot({"key", "@Ky", "Ctrl+X"}).status, 0);
    ASSERT_TRUE(
        DesktopSession::wait_until([&] { return pads().size() == 2; }, std::chrono::seconds(10)))
        << "no result pad appeared";
    std::string table;
    for (const Child& pad : pads()) {
        if (pad.handle == before.front().handle) continue;
        EXPECT_EQ(pad.text, "UNTITLED");
        for (const Child& c : parse_children(session.robot({"children", pad.handle}).out))
            if (c.cls == "edit") table = session.robot({"text", c.handle}).out;
    }
    // The expected text sets the layout: the item column is as wide as "Alpha", qty as wide as its
    // header, with two spaces between and numbers right-aligned, so "Beta" plus one pad, two
    // spaces and "  7" gives "Beta     7".
    EXPECT_NE(table.find("item   qty"), std::string::npos) << table;
    EXPECT_NE(table.find("Beta     7"), std::string::npos) << table;
    EXPECT_NE(table.find("Alpha   42"), std::string::npos) << table;
    // ORDER BY qty puts 7 before 42.
    EXPECT_LT(table.find("Beta"), table.find("Alpha")) << table;
}

}  // namespace
