#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/headless/user.h"
#include "platform/services.h"

namespace kavrel::platform::headless {
namespace {

DialogTemplate dialogTemplate() {
    DialogTemplate t;
    t.name = "Ask";
    t.controls = {{100, ControlKind::Edit, ""},
                  {kIdOk, ControlKind::PushButton, "OK"},
                  {kIdCancel, ControlKind::PushButton, "Cancel"}};
    return t;
}

// Refuses an empty field when it loses the focus; OK ends with 7, Cancel with 2.
bool askProc(Window& dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message != msg::kCommand)
        return message == msg::kInitDialog;
    int id = static_cast<int>(wParam);
    if (id == 100 && lParam == notify::kKillFocus && dialog.item(100).text().empty()) {
        beep();
        messageBox(&dialog, "empty", "Input Error", Icon::Information);
        dialog.setFocus(100);
        return true;
    }
    if (id == kIdOk)
        endDialog(dialog, 7);
    if (id == kIdCancel)
        endDialog(dialog, 2);
    return id == kIdOk || id == kIdCancel;
}

class HeadlessPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override { install(&ui); }
    void TearDown() override {
        reapDestroyedWindows();
        install(nullptr);
    }
    HeadlessPlatform ui;
    DialogTemplate layout = dialogTemplate();
};

TEST_F(HeadlessPlatformTest, ScriptedUserEndsTheDialog) {
    ui.scriptDialog("Ask", {user::typeStep(100, "x"), user::clickStep(kIdOk)});
    EXPECT_EQ(runModalDialog(layout, nullptr, askProc), 7);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_TRUE(ui.abandonedDialogs().empty());
}

TEST_F(HeadlessPlatformTest, AClickIsLostWhenAFieldCheckTakesTheFocusBack) {
    ui.scriptDialog("Ask", {user::focusStep(100), user::clickStep(kIdOk)});
    // The click on OK is lost; the script runs out and the dialog gets the cancel command.
    EXPECT_EQ(runModalDialog(layout, nullptr, askProc), 2);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].caption, "Input Error");
    EXPECT_EQ(ui.boxes()[0].beepsBefore, 1);
    EXPECT_EQ(ui.boxes()[0].ownerName, "Ask");
}

TEST_F(HeadlessPlatformTest, BoxesAreAnsweredFromTheScriptThenWithTheFirstButton) {
    ui.answerNext(Answer::Cancel);
    EXPECT_EQ(messageBox(nullptr, "q", "Save Data", Icon::Question, Buttons::YesNoCancel),
              Answer::Cancel);
    EXPECT_EQ(messageBox(nullptr, "q", "Save Data", Icon::Question, Buttons::YesNoCancel),
              Answer::Yes);
    EXPECT_EQ(messageBox(nullptr, "i", "Info", Icon::Information), Answer::Ok);
}

TEST_F(HeadlessPlatformTest, PostedMessagesArriveWhenPumped) {
    std::vector<unsigned> received;
    DialogTemplate t;
    t.name = "Main";
    static std::vector<unsigned>* sink = nullptr;
    sink = &received;
    Window* main = createMainWindow(t, [](Window&, unsigned m, std::uintptr_t, std::intptr_t) {
        sink->push_back(m);
        return std::intptr_t{0};
    });
    ASSERT_NE(main, nullptr);
    postMessage(*main, msg::kUser + 1);
    EXPECT_EQ(received, std::vector<unsigned>{msg::kCreate});
    ui.pump();
    EXPECT_EQ(received, (std::vector<unsigned>{msg::kCreate, msg::kUser + 1}));
    ASSERT_TRUE(setTimer(*main, 1, 400));
    EXPECT_TRUE(ui.tick(*main, 1));
    destroyWindow(*main);
    EXPECT_EQ(received.back(), msg::kDestroy);
    EXPECT_FALSE(ui.timerRunning(*main, 1));
}

TEST_F(HeadlessPlatformTest, DestroyingAnOwnerDestroysTheWindowsItOwnsFirst) {
    static std::vector<std::string>* order = nullptr;
    std::vector<std::string> destroyed;
    order = &destroyed;
    DialogTemplate mainLayout;
    mainLayout.name = "Main";
    DialogTemplate toolLayout;
    toolLayout.name = "Tool";
    Window* main =
        createMainWindow(mainLayout, [](Window& w, unsigned m, std::uintptr_t, std::intptr_t) {
            if (m == msg::kDestroy)
                order->push_back(w.name());
            return std::intptr_t{0};
        });
    ASSERT_NE(main, nullptr);
    Window* tool = createModelessDialog(toolLayout, main,
                                        [](Window& w, unsigned m, std::uintptr_t, std::intptr_t) {
                                            if (m == msg::kDestroy)
                                                order->push_back(w.name());
                                            return m == msg::kInitDialog;
                                        });
    destroyWindow(*main);
    EXPECT_TRUE(tool->destroyed());
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Tool", "Main"}));
}

// Memory that runs out inside a procedure leaves the procedure for the program's
// out-of-memory path; without such a path the failure goes on to the caller.
TEST_F(HeadlessPlatformTest, RunningOutOfMemoryInAProcedureTakesTheOutOfMemoryPath) {
    DialogTemplate layout;
    layout.name = "Hungry";
    Window window(layout, nullptr, [](Window&, unsigned message, std::uintptr_t, std::intptr_t) {
        if (message == msg::kCommand)
            throw std::bad_alloc();
        return std::intptr_t{1};
    });
    EXPECT_THROW(window.command(1), std::bad_alloc);
    int taken = 0;
    onOutOfMemory([&] { ++taken; });
    EXPECT_EQ(window.command(1), 0);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(window.send(msg::kInitDialog), 1);  // the window goes on working
    onOutOfMemory(nullptr);
}

TEST_F(HeadlessPlatformTest, TypingIntoAReadOnlyFieldChangesNothingButTheFocus) {
    DialogTemplate layout;
    layout.name = "Shown";
    layout.controls = {{5, ControlKind::Edit, "", 0, 0, 10, 10, style::kReadOnly},
                       {6, ControlKind::Edit, ""}};
    Window window(layout, nullptr, nullptr);
    window.item(5).setText("verdict");
    user::type(window, 5, "typed");
    EXPECT_EQ(window.item(5).text(), "verdict");
    EXPECT_EQ(window.focus(), 5);
    user::type(window, 6, "typed");
    EXPECT_EQ(window.item(6).text(), "typed");
}

// While a modal window of its own is up (a dialog, a message box), a window is disabled
// and takes nothing a user does: no click, typing, focus move or Escape reaches it. Once
// the modal window is gone it takes them again.
TEST_F(HeadlessPlatformTest, AWindowTakesNoInputWhileItsModalWindowIsUp) {
    static std::vector<int>* heard = nullptr;
    std::vector<int> commands;
    heard = &commands;
    DialogTemplate mainLayout;
    mainLayout.name = "Main";
    mainLayout.controls = {{10, ControlKind::PushButton, "Go"}, {11, ControlKind::Edit, ""}};
    Window* main =
        createMainWindow(mainLayout, [](Window&, unsigned m, std::uintptr_t w, std::intptr_t l) {
            if (m == msg::kCommand && l == notify::kClicked)
                heard->push_back(static_cast<int>(w));
            return std::intptr_t{0};
        });
    ASSERT_NE(main, nullptr);
    int tries = 0;
    auto tryEverything = [&] {
        ++tries;
        EXPECT_FALSE(main->enabled());
        user::click(*main, 10);
        user::type(*main, 11, "typed");
        user::focus(*main, 11);
        user::escape(*main);
    };
    ui.scriptDialog("Ask", {[&](Window&) { tryEverything(); }, user::clickStep(kIdOk)});
    EXPECT_EQ(runModalDialog(layout, main, askProc), 7);
    ui.onBox([&](const ShownBox&) { tryEverything(); });
    messageBox(main, "text", "caption", Icon::Information);
    ui.onBox(nullptr);
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(main->item(11).text(), "");
    EXPECT_EQ(main->focus(), kNoId);

    EXPECT_TRUE(main->enabled());
    user::click(*main, 10);
    EXPECT_EQ(commands, std::vector<int>{10});
    destroyWindow(*main);
}

// A window disabled before its modal window came up stays disabled after it.
TEST_F(HeadlessPlatformTest, AModalWindowLeavesADisabledOwnerDisabled) {
    DialogTemplate mainLayout;
    mainLayout.name = "Main";
    Window* main = createMainWindow(mainLayout, [](Window&, unsigned, std::uintptr_t,
                                                   std::intptr_t) { return std::intptr_t{0}; });
    ASSERT_NE(main, nullptr);
    main->setEnabled(false);
    ui.scriptDialog("Ask", {user::clickStep(kIdOk)});
    EXPECT_EQ(runModalDialog(layout, main, askProc), 7);
    messageBox(main, "text", "caption", Icon::Information);
    EXPECT_FALSE(main->enabled());
    destroyWindow(*main);
}

TEST_F(HeadlessPlatformTest, AWindowDestroyedByItsOwnProcedureIsFreedOnlyAfterIt) {
    static bool stillThere = false;
    DialogTemplate layout;
    layout.name = "Self";
    Window* window =
        createMainWindow(layout, [](Window& w, unsigned m, std::uintptr_t, std::intptr_t) {
            if (m == msg::kCommand) {
                destroyWindow(w);
                reapDestroyedWindows();  // a procedure is running: nothing is freed yet
                stillThere = w.destroyed();
            }
            return std::intptr_t{0};
        });
    ASSERT_NE(window, nullptr);
    window->command(1);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(findOpenDialog("Self"), nullptr);
}

}  // namespace
}  // namespace kavrel::platform::headless
