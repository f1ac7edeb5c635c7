// Start when no Database Administrator can be started: the warning box.
#include <cstdlib>
#include <string>

#include "exchange/database_link.h"
#include "ky_fixture.h"

namespace {

// The shared fixture alone suffices; no extra setup is needed.
class StartFailure : public test::KyFixture {};

TEST_F(StartFailure, WarnsWhenTheProgramCannotBeFound) {
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ::setenv("PATH", "/nonexistent", 1);
    expect_box();
    StartDba();
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Database Administrator is not available");
    EXPECT_EQ(boxes[0].caption, "Query Editor");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[0].owner, App().hwndFrame);
    // A failed start leaves no Database Administrator window recorded.
    EXPECT_EQ(App().hwndDba, 0);
}

}  // namespace
