#include "x11_errors.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/program.h"

#include <X11/Xlib.h>  // last: its macros (Status, None, Bool) must not reach other headers

namespace platform {
namespace {

using IOErrorHandler = int (*)(Display*);
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using GetErrorText = int (*)(Display*, int, char*, int);

GetErrorText getErrorText = nullptr;

// The server went away or closed our connection (another client killed the window).
int OnConnectionLost(Display*) { FailAtOnce("the display was lost: the connection to the X server ended"); }

int OnProtocolError(Display* display, XErrorEvent* event)
{
    char name[96] = "";
    if (getErrorText) getErrorText(display, event->error_code, name, sizeof name);
    char message[200];
    std::snprintf(message, sizeof message, "the display failed: X protocol error %d (%s), request %d.%d",
                  event->error_code, name, event->request_code, event->minor_code);
    FailAtOnce(message);
}

}  // namespace

void RouteX11Errors()
{
    // Xlib as SDL loaded it (linked or opened at run time); never loaded here otherwise.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    auto setIOErrorHandler = reinterpret_cast<IOErrorHandler (*)(IOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    auto setErrorHandler = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
    getErrorText = reinterpret_cast<GetErrorText>(dlsym(xlib, "XGetErrorText"));
    if (setIOErrorHandler) setIOErrorHandler(OnConnectionLost);
    if (setErrorHandler) setErrorHandler(OnProtocolError);
    dlclose(xlib);  // drops only this reference: SDL's keeps the library loaded
}

}  // namespace platform
