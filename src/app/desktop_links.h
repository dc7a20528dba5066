// The window program's links to the desktop beyond its window: the day's notification at
// start-up and whenever its timer sees a new date, the answer to it, and the requests of
// later starts on the same data folder. Each works only where the program was given its
// service (Platform::notifications, Platform::instance); without, Kiv runs as it always did.
#pragma once

#include "app/program.h"

namespace kiv {

// The timers of the answers and of later starts: each asks only its own socket, without
// waiting, so the window stays as responsive as with the clock alone.
inline constexpr unsigned kNotifyAnswerTimer = 2;
inline constexpr unsigned kNotifyAnswerInterval = 1000;
inline constexpr unsigned kInstanceTimer = 3;
inline constexpr unsigned kInstanceInterval = 500;

// Sends the day's notification unless the day was announced already (by this copy or any
// other); a failure leaves the day for the next try and says nothing: the window is there.
void AnnounceDayFromWindow(Program& kiv, WindowHandle window);
// The service's answers: "Show" brings up today's check, as the Check Date command does.
void TakeNotifyAnswers(Program& kiv, WindowHandle window);

// Starts listening for later starts, when this copy is the first on its data folder.
void ListenForLaterStarts(Program& kiv, WindowHandle window);
// A later start shows the window and brings it up; a "Show" from a daily check runs
// today's check.
void TakeLaterStarts(Program& kiv, WindowHandle window);

// Display Minimized on a desktop with a tray: the icon in the tray stands for the window,
// with today's count in its tooltip. False when the desktop has no tray (the window is then
// minimized as it always was).
bool ShowInTray(Program& kiv, WindowHandle window);
// The tray icon's tooltip follows the day.
void RefreshTrayTooltip(Program& kiv);
// The icon goes with the window.
void RemoveTrayIcon(Program& kiv);

}  // namespace kiv
