// The robot's answer record filled by a program's own window procedure.
#include "kyx/robot_answers.h"
#include "platform/user/robot_query.h"

// Ties the public C constants to the internal ones, so a program answering WM_ROBOTQUERY uses the
// values Robot::query sends.
static_assert(WM_ROBOTQUERY == user::kRobotQuery);
static_assert(ROBOTQUERY_TEXT == user::RobotQuery::Text);
static_assert(ROBOTQUERY_ITEMS == user::RobotQuery::Items);

namespace {

// The LPARAM is the address of the robot's RobotAnswer; a zero LPARAM makes each function below do
// nothing.
user::RobotAnswer* answer_of(LPARAM lpAnswer) {
    return reinterpret_cast<user::RobotAnswer*>(lpAnswer);
}

}  // namespace

// A null string is stored as empty.
void RobotAnswerText(LPARAM lpAnswer, LPCSTR lpszText) {
    if (auto* a = answer_of(lpAnswer)) a->text = lpszText ? lpszText : "";
}

void RobotAnswerItem(LPARAM lpAnswer, LPCSTR lpszItem) {
    // Each call appends, so items keep call order.
    if (auto* a = answer_of(lpAnswer)) a->items.emplace_back(lpszItem ? lpszItem : "");
}

void RobotAnswerValue(LPARAM lpAnswer, LONG lValue) {
    if (auto* a = answer_of(lpAnswer)) a->value = lValue;
}
