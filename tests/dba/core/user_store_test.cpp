#include "core/user_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "dba/support/exchange_files.h"

namespace {

TEST(UserStore, KeepsSaltedHashesAndChecksLogins) {
    dba_test::TempDir dir;
    const std::string path = dir.file("users");
    dba::UserStore users(path);
    ASSERT_EQ(users.add("adam", "correct horse"), "");
    ASSERT_EQ(users.add("eve", "correct horse"), "");

    const std::string file = dba_test::read_file(path);
    EXPECT_EQ(file.find("correct horse"), std::string::npos);
    EXPECT_NE(file.find("adam:$argon2id$"), std::string::npos);
    // The same password hashes differently for each user (salted).
    auto hash_of = [&](const std::string& name) {
        auto at = file.find(name + ":");
        return file.substr(at + name.size() + 1, file.find('\n', at) - at - name.size() - 1);
    };
    EXPECT_NE(hash_of("adam"), hash_of("eve"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(users.verify("adam", "correct horse"));
    EXPECT_TRUE(users.verify("adam", "correct horse"));  // remembered
    EXPECT_FALSE(users.verify("adam", "correct horsE"));
    EXPECT_FALSE(users.verify("ADAM", "correct horse"));
    EXPECT_FALSE(users.verify("nobody", "correct horse"));

    ASSERT_EQ(users.add("adam", "battery staple"), "");  // a new password
    EXPECT_FALSE(users.verify("adam", "correct horse"));
    EXPECT_TRUE(users.verify("adam", "battery staple"));

    ASSERT_EQ(users.remove("adam"), "");
    EXPECT_FALSE(users.verify("adam", "battery staple"));
    EXPECT_TRUE(users.verify("eve", "correct horse"));
    EXPECT_NE(users.remove("adam"), "");
}

TEST(UserStore, RefusesBadNamesAndMissingFiles) {
    dba_test::TempDir dir;
    dba::UserStore users(dir.file("users"));
    EXPECT_FALSE(users.verify("adam", ""));
    for (std::string name :
         {std::string(), std::string(65, 'a'), std::string("a:b"), std::string("a\nb")}) {
        EXPECT_NE(users.add(name, "pw"), "") << name;
    }
    EXPECT_FALSE(dba_test::file_exists(dir.file("users")));
}

}  // namespace
