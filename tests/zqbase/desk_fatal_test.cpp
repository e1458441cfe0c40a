// Every configuration error of the desk ends the application with exit code 1 after an
// exclamation box. Each case runs in a child process, which prints the boxes it showed as it
// exits, so the text, caption, owner and style can be matched.
#include "desk_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

// The text as a regular expression that matches it literally.
std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        // The pattern given to EXPECT_EXIT is a regular expression, so each character special to
        // it gets a backslash: "a.b" becomes "a\.b". The list holds the backslash itself as well.
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// One row of the table. The action runs only in the child process, so it may leave a desk or a
// second child behind; the other fields describe the box the parent expects.
struct FatalCase {
    const char* name;
    std::function<void()> action;
    const char* text;
    const char* caption;
    bool desktopOwner;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of FatalCase.
void PrintTo(const FatalCase& c, std::ostream* os) {
    *os << c.name;
}

class DeskFatal : public ::testing::TestWithParam<FatalCase> {};

TEST_P(DeskFatal, ShowsTheBoxAndExitsWithOne) {
    const FatalCase& c = GetParam();
    const unsigned owner = c.desktopOwner ? unsigned(GetDesktopWindow()) : 0u;
    // The brackets around caption and text are escaped because a bare one would open a character
    // set. They also make an empty caption visible: it must match as "[]", not as anything. Style
    // 0x30 is MB_ICONEXCLAMATION with a plain OK button.
    const std::string expected = "BOX owner=" + std::to_string(owner) + " style=0x30 caption=\\[" +
                                 Escaped(c.caption) + "\\] null=0 text=\\[" + Escaped(c.text) +
                                 "\\]";
    EXPECT_EXIT(
        {
            zqh::ClearMessageBoxes();
            zqbt::PrintBoxesAtExit();
            c.action();
            std::exit(0); // not reached when the error is fatal
        },
        ::testing::ExitedWithCode(1), expected);
}

C_DESK* NewDesk(SHORT classes = 2) {
    return new C_DESK(classes, zqh::AppInstance(), 0, 1);
}

// Only the slot and the name vary, so a case fails because of one of these two and not because of
// an icon, cursor or brush.
void RegisterPlain(C_DESK* desk, SHORT n, const char* name) {
    desk->Register(n, name, GLOBALMSGHANDLER, nullptr, IDI_APPLICATION, 0, IDC_ARROW, WHITE_BRUSH);
}

INSTANTIATE_TEST_SUITE_P(
    AllErrors, DeskFatal,
    ::testing::Values(
        FatalCase{"SecondInstance",
                  [] { new C_DESK(2, zqh::AppInstance(), zqh::AppInstance(), 0); },
                  "Only one instance of application is allowed", "", false},
        FatalCase{"SecondChild",
                  [] {
                      // The first C_MSG is accepted; the second one raises the error. This is the
                      // one case whose box has a caption and the desktop as its owner.
                      C_DESK* desk = NewDesk();
                      new C_MSG(desk);
                      new C_MSG(desk);
                  },
                  "Only one window at a time may be attached to a Desk", "Error", true},
        FatalCase{"ClassNumberEqualToCount", [] { RegisterPlain(NewDesk(2), 2, "ZqFatalA"); },
                  "Class number is too large", "", false},
        FatalCase{"NegativeClassNumber", [] { RegisterPlain(NewDesk(2), -1, "ZqFatalA"); },
                  "Class number is too large", "", false},
        FatalCase{"NoClassSlots", [] { RegisterPlain(NewDesk(0), 0, "ZqFatalA"); },
                  "Class number is too large", "", false},
        FatalCase{"UsedClassNumber",
                  [] {
                      // The names differ, so slot 1 being taken is the only possible clash.
                      C_DESK* desk = NewDesk();
                      RegisterPlain(desk, 1, "ZqFatalA");
                      RegisterPlain(desk, 1, "ZqFatalB");
                  },
                  "Class number has already been registered", "", false},
        FatalCase{"NameOf33Characters",
                  [] { RegisterPlain(NewDesk(), 0, std::string(33, 'x').c_str()); },
                  "Class name is too long", "", false},
        FatalCase{"RegisterClassRefuses",
                  [] {
                      // The reverse of the case above: the slots differ, so the desk's own checks
                      // pass and the refusal comes from RegisterClass.
                      C_DESK* desk = NewDesk();
                      RegisterPlain(desk, 0, "ZqFatalSame");
                      RegisterPlain(desk, 1, "ZqFatalSame"); // the name is taken
                  },
                  "Class registration failed", "", false},
        FatalCase{"RequestedClassNumberTooLarge", [] { NewDesk(2)->GetClassByNum(2); },
                  "Requested class number is too large", "", false}),
    [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

TEST(DeskNotFatal, SecondInstanceIsFineWhenAllowed) {
    // Same instance arguments as the SecondInstance case; only the last one is 1 instead of 0. No
    // child process is used here, so the desk must be deleted.
    C_DESK* desk = new C_DESK(1, zqh::AppInstance(), zqh::AppInstance(), 1);
    EXPECT_EQ(desk->Instance(), zqh::AppInstance());
    delete desk;
}

} // namespace
