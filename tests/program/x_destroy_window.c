/* Destroys another client's window, as a hostile or broken X client may: the owner's next
 * request on it fails with a protocol error (BadWindow, BadDrawable).
 *   x_destroy_window <window id> */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: x_destroy_window <window id>\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XDestroyWindow(display, (Window)strtoul(argv[1], NULL, 0));
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
