// Ties the windows of a dialog program to the window that opened it, while the dialog is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace sorvel::ui {

// While the object lives, every top-level window that a program of the class `program_class`
// (its WM_CLASS name) makes on the display is marked as transient for `owner` (an X11 window id),
// so the window manager keeps it above the owner and treats it as the owner's dialog. zenity's
// file chooser ignores its own "--attach"; this gives it the attachment. Watches on a thread and
// an X connection of its own; on Windows, and without a display, it does nothing.
class DialogAttacher {
public:
    DialogAttacher(std::uintptr_t owner, std::string program_class);
    ~DialogAttacher();
    DialogAttacher(const DialogAttacher&) = delete;
    DialogAttacher& operator=(const DialogAttacher&) = delete;

    struct Watch;

private:
    std::unique_ptr<Watch> watch_;
};

}  // namespace sorvel::ui
