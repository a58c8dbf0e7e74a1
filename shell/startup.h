// Start-up and the life of the main window: the window class, the main window with its
// splash and clock, and the shutdown when the window is destroyed.
#pragma once

#include <ctime>
#include <string>

#include "platform/window.h"

namespace kavrel::shell {

// The program: registers the class when no earlier start did, creates the main window
// and runs the message loop. Returns the exit code (0).
int WINMAIN();
// The first two steps of WINMAIN; the main window, or nullptr after the failure message.
platform::Window* startProgram();
bool Register();
bool Create();

bool Kavrel_OnCreate(platform::Window& window);
void Kavrel_OnTimer(platform::Window& window, int timerId);
void Kavrel_OnDestroy(platform::Window& window);

// The clock text of a moment: "%I:%M:%S %p, %a, %b %d, %Y" in local time, English names.
std::string clockText(std::time_t when);

inline constexpr const char* kClassName = "Kavrel";
inline constexpr int kClockTimer = 1;
inline constexpr int kClockPeriodMs = 400;
inline constexpr int kSplashMs = 1000;
inline constexpr const char* kRegisterFailedText = "Window Registeration Failed!";
inline constexpr const char* kCreateFailedText = "Window Creation Failed!";
inline constexpr const char* kStartFailedCaption = "Fatal Error";
inline constexpr const char* kNoTimerText = "No Timers Available";
inline constexpr const char* kNoTimerCaption = "Information";

}  // namespace kavrel::shell
