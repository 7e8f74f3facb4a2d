#pragma once

#include <QDockWidget>
#include <functional>

// The report and preview windows are docks at the main window's side: beside the view, never
// over it, and kept where the user leaves them with the window's state.

// Puts `content` in a dock on `main`'s right, hidden until ShowDocked. The dock's object name is
// the content's with "Dock" after it, so the kept state finds it again; `shown` runs each time the
// dock comes into sight, to fill it.
QDockWidget* Dock(QWidget* content, QWidget* main, const QString& title,
                  std::function<void()> shown);

// Shows the dock that holds `content`, in front: tabbed with a dock shown at its side, or else
// widening a window that is not maximised by the dock's room, so the tabs keep theirs.
void ShowDocked(QWidget* content);
