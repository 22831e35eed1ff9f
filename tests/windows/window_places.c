/* Tells the Windows tests where each visible window's client area lies on the X screen: one
   line per top-level window, "X-window left top width height" (hex id; the client area in
   screen pixels). Wine draws the title bar and borders inside an unmanaged window's X window,
   so only Windows itself knows where the client area starts. Run in the game's Wine prefix. */
#include <windows.h>
#include <stdio.h>

static BOOL CALLBACK tell(HWND window, LPARAM unused)
{
    (void)unused;
    /* winex11 keeps each window's X window in this property. */
    ULONG_PTR x = (ULONG_PTR)GetPropA(window, "__wine_x11_whole_window");
    RECT client;
    POINT origin = {0, 0};
    if (!IsWindowVisible(window) || !x || !GetClientRect(window, &client)
        || !ClientToScreen(window, &origin))
        return TRUE;
    printf("%llx %ld %ld %ld %ld\n", (unsigned long long)x, origin.x, origin.y,
           client.right - client.left, client.bottom - client.top);
    return TRUE;
}

int main(void)
{
    /* Screen pixels, whatever the dpi: the game is per-monitor aware too. */
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    EnumWindows(tell, 0);
    return fflush(stdout) == 0 ? 0 : 1;
}
