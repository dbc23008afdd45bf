/*
 * Forks a child that draws a GTK menu on a given X display and tells the parent when it is
 * visible. The two processes talk over a pair of pipes: entries go down as tab-separated lines
 * ended by a blank one, and a single newline comes back after the first frame. The child has to
 * exist before show() can send anything. The destructor ends the child whether or not a menu was
 * ever sent.
 */
#include "support/sni_menu_painter.h"

#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testing_support {

namespace {

constexpr int kDrawWaitMs = 20000;  // a cold GTK start on a loaded machine

// Outlives each draw handler call, because the idle callback that writes the report runs later and
// still uses the pointer.
struct Painting {
    int report_fd;
    bool reported = false;
};

// GTK emits "draw" for every repaint, so the flag keeps the report to one byte. Returning FALSE
// lets the signal carry on as usual.
gboolean on_drawn(GtkWidget*, cairo_t*, gpointer data) {
    auto* p = static_cast<Painting*>(data);
    if (!p->reported) {
        p->reported = true;
        // Reported once the frame is out, so a screenshot sees it.
        g_idle_add(
            [](gpointer d) -> gboolean {
                auto* painting = static_cast<Painting*>(d);
                // Pushes buffered X requests out before the parent hears of them; otherwise the
                // newline could overtake the frame.
                gdk_display_flush(gdk_display_get_default());
                (void)!write(painting->report_fd, "\n", 1);
                return G_SOURCE_REMOVE;
            },
            p);
    }
    return FALSE;
}

// One entry a line: its type, 0 or 1 for enabled, its label, tab-separated.
std::vector<SniMenuEntry> read_entries(int fd) {
    std::vector<SniMenuEntry> entries;
    FILE* in = fdopen(fd, "r");
    if (in == nullptr) return entries;
    char* line = nullptr;
    size_t size = 0;
    // Stops at the blank line that ends the list, or at end of file if the parent closes the pipe
    // first.
    while (getline(&line, &size, in) > 0 && line[0] != '\n') {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        const auto first = text.find('\t');
        const auto second = text.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        // For "\t1\tQuit" the tabs are at 0 and 2, giving an empty type, enabled, and the label
        // "Quit". Only the first two tabs split the line, so a label may contain tabs. Ids are not
        // sent and stay 0.
        entries.push_back({0, text.substr(0, first), text.substr(second + 1), text[first + 1] == '1'});
    }
    free(line);
    return entries;
}

[[noreturn]] void paint(const std::string& display, int entries_fd, int report_fd) {
    const std::vector<SniMenuEntry> entries = read_entries(entries_fd);
    // Nothing to draw: leave before touching the display. The report pipe then closes unwritten,
    // which show() reads as false.
    if (entries.empty()) _exit(0);
    // Has to be set before gtk_init_check, which opens the display named here.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!gtk_init_check(nullptr, nullptr)) _exit(1);
    GtkWidget* anchor = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(anchor), "Tray host");
    // Where a panel's tray sits: the bottom right corner, the menu above it.
    constexpr int kAnchorWidth = 240, kAnchorHeight = 24;
    // Used as is when no monitor is reported: the anchor then goes to x = 1280 - 240 = 1040, y =
    // 900 - 24 = 876.
    GdkRectangle screen{0, 0, 1280, 900};
    if (GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0))
        gdk_monitor_get_geometry(monitor, &screen);
    gtk_window_set_default_size(GTK_WINDOW(anchor), kAnchorWidth, kAnchorHeight);
    gtk_window_move(GTK_WINDOW(anchor), screen.x + screen.width - kAnchorWidth,
                    screen.y + screen.height - kAnchorHeight);
    GtkWidget* menu = gtk_menu_new();
    for (const auto& entry : entries) {
        GtkWidget* item = entry.type == "separator" ? gtk_separator_menu_item_new()
                                                    : gtk_menu_item_new_with_label(entry.label.c_str());
        gtk_widget_set_sensitive(item, entry.enabled);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_widget_show_all(menu);
    static Painting painting{report_fd};
    // Connected "after" so that it runs behind the menu's own drawing.
    g_signal_connect_after(menu, "draw", G_CALLBACK(on_drawn), &painting);
    // The menu is placed relative to the anchor's window, so the popup waits until that window is
    // mapped. The plus sign turns the lambda into the plain function pointer G_CALLBACK can cast.
    g_signal_connect(anchor, "map-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer m) -> gboolean {
                         gtk_menu_popup_at_widget(GTK_MENU(m), w, GDK_GRAVITY_NORTH_EAST, GDK_GRAVITY_SOUTH_EAST,
                                                  nullptr);
                         return FALSE;
                     }),
                     menu);
    gtk_widget_show_all(anchor);
    gtk_main();
    // Skips the exit handlers and static destructors the child inherited from the test process.
    _exit(0);
}

}  // namespace

// If a pipe or the fork fails, pid_ is not positive, so show() answers false and the destructor
// has no child to wait for.
SniMenuPainter::SniMenuPainter(const std::string& display) {
    int down[2], up[2];
    if (pipe(down) != 0) return;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // If the child kept this write end, its own read would never see end of file.
        close(down[1]);
        close(up[0]);
        // A process group of its own keeps signals sent to the test's group, such as Ctrl-C in a
        // terminal, away from the child.
        setpgid(0, 0);
        paint(display, down[0], up[1]);
    }
    close(down[0]);
    // With this copy closed, the child holds the last write end, so its exit wakes the poll in
    // show() before the time limit.
    close(up[1]);
    to_child_ = down[1];
    from_child_ = up[0];
}

SniMenuPainter::~SniMenuPainter() {
    // End of file releases a child still waiting for entries; SIGTERM below ends one already in
    // its main loop, and waitpid reaps it.
    if (to_child_ >= 0) close(to_child_);
    if (from_child_ >= 0) close(from_child_);
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
}

bool SniMenuPainter::show(const std::vector<SniMenuEntry>& entries) {
    if (pid_ <= 0 || to_child_ < 0) return false;
    std::string text;
    for (const auto& e : entries) text += e.type + "\t" + (e.enabled ? "1" : "0") + "\t" + e.label + "\n";
    text += "\n";
    const bool sent = write(to_child_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(to_child_);
    // Marks the one permitted send as used: a second call returns false at the top.
    to_child_ = -1;
    if (!sent) return false;
    pollfd pfd{from_child_, POLLIN, 0};
    char c;
    // poll also wakes when the child exits and the pipe hangs up, so only a byte actually read
    // counts as drawn.
    return poll(&pfd, 1, kDrawWaitMs) > 0 && read(from_child_, &c, 1) == 1;
}

}  // namespace testing_support
