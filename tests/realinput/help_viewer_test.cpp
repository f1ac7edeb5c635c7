// Help on the real screen: F1 in KY brings up the help viewer; a click on a
// jump follows it; Back, then Tab and Enter on the keyboard open a pop-up,
// which a key closes.
#include <sstream>
#include <string>

#include "ky_on_x.h"
#include "kyx/help_engine.h"

namespace {

class HelpViewer : public KyOnX {
protected:
    const std::string viewer = std::string("@") + HELP_VIEWER_CLASS;

    std::string topic_area() {
        for (const auto& c : children(viewer))
            if (c.cls == "KyHelpTopic") return c.handle;
        return "";
    }

    std::string title(const std::string& area) {
        const std::string all = text(area);
        return all.substr(0, all.find('\n'));
    }

    // The screen point in the middle of the first hot spot leading to `context`.
    std::optional<std::pair<int, int>> hot_spot(const std::string& area,
                                                const std::string& context) {
        auto p = placement(area);
        if (!p) return std::nullopt;
        std::istringstream lines(ask({"state", area}));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream f(line);
            std::string item, kind, target, rect;
            if (!(f >> item >> kind >> target >> rect) || target != context) continue;
            int l, t, r, b;
            char c1, c2, c3;
            std::istringstream rs(rect);
            if (!(rs >> l >> c1 >> t >> c2 >> r >> c3 >> b)) continue;
            return std::make_pair(p->client.left + (l + 6) * scale(),
                                  p->client.top + (t + b) / 2 * scale());
        }
        return std::nullopt;
    }
};

TEST_P(HelpViewer, AClickFollowsAJumpAndTabEnterOpensAPopUp) {
    click_in("@Ky", 0.5, 0.5);
    settle();
    input->key("F1");
    ASSERT_TRUE(wait_for(
        [&] {
            return ask({"find", HELP_VIEWER_CLASS}) != "";
        },
        std::chrono::seconds(10)))
        << "F1 brought no viewer: " << picture("help-f1");
    std::string area;
    ASSERT_TRUE(wait_for([&] { return !(area = topic_area()).empty() && !title(area).empty(); }));
    ASSERT_TRUE(wait_shown(viewer));
    const std::string contents = title(area);

    auto jump = hot_spot(area, "keyboard");
    ASSERT_TRUE(jump) << ask({"state", area});
    input->click(jump->first, jump->second);
    EXPECT_TRUE(wait_for([&] { return title(area) != contents; }))
        << "the click followed no jump: " << picture("help-click");
    EXPECT_NE(text(area).find("Ctrl+X"), std::string::npos) << text(area);

    // Back by its button, then the keyboard: Tab to the first hot spot (a pop-up), Enter.
    std::string back;
    for (const auto& c : children(viewer))
        if (c.text == "&Back") back = c.handle;
    ASSERT_NE(back, "");
    click_in(back);
    ASSERT_TRUE(wait_for([&] { return title(area) == contents; })) << picture("help-back");
    input->key("Tab");
    settle();
    input->key("Return");
    std::string popup;
    EXPECT_TRUE(wait_for([&] {
        return !(popup = ask({"find", "KyHelpTopic"})).empty();
    })) << "Tab, Enter opened no pop-up: "
        << picture("help-tab-enter");
    if (!popup.empty()) {
        EXPECT_TRUE(wait_shown(popup, true)) << picture("help-popup");
        input->key("Escape");
        EXPECT_TRUE(wait_for([&] {
            return ask({"find", "KyHelpTopic"}).empty();
        })) << "the pop-up stayed: "
            << picture("help-popup-stays");
    }
}

KY_ON_X_PASSES(HelpViewer);

}  // namespace
