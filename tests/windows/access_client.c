/* Reads the game's window as a Windows screen reader does, through Active Accessibility: the
   client area's name, description, role and focus, then each child's role, state, name,
   description and value, one "field: text" line each (line breaks in a text as "\n").
   With "--events MS" it then listens MS milliseconds for the WinEvents the game raises,
   out of its process as a reader does, printing each with its object's name; "listening"
   is printed once the hook is set. Run in the game's Wine prefix. */
#define COBJMACROS
#include <windows.h>
/* IID_IAccessible defined here: mingw-w64's liboleacc.a resolves it to an import thunk. */
#include <initguid.h>
#include <oleacc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static HWND game;

static void put(const char *field, long child, BSTR text)
{
    int i = 0;
    printf("%s %ld: ", field, child);
    for (; text && text[i]; ++i) {
        char bytes[8];
        int n;
        if (text[i] == L'\n') {
            fputs("\\n", stdout);
            continue;
        }
        /* UTF-8, a surrogate pair taken whole */
        n = WideCharToMultiByte(CP_UTF8, 0, text + i, IS_HIGH_SURROGATE(text[i]) ? 2 : 1, bytes,
                                sizeof bytes, NULL, NULL);
        if (IS_HIGH_SURROGATE(text[i]))
            ++i;
        fwrite(bytes, 1, (size_t)n, stdout);
    }
    fputs("\n", stdout);
}

static void put_texts(IAccessible *object, long child)
{
    VARIANT id, role, state;
    BSTR text = NULL;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    if (IAccessible_get_accRole(object, id, &role) == S_OK && role.vt == VT_I4)
        printf("role %ld: %ld\n", child, role.lVal);
    if (IAccessible_get_accState(object, id, &state) == S_OK && state.vt == VT_I4)
        printf("state %ld: 0x%lx\n", child, state.lVal);
    if (SUCCEEDED(IAccessible_get_accName(object, id, &text)))
        put("name", child, text);
    SysFreeString(text);
    text = NULL;
    if (SUCCEEDED(IAccessible_get_accDescription(object, id, &text)))
        put("description", child, text);
    SysFreeString(text);
    text = NULL;
    if (SUCCEEDED(IAccessible_get_accValue(object, id, &text)))
        put("value", child, text);
    SysFreeString(text);
}

/* Events are kept and read after the callback: a cross-process call for a name lets the next
   event's callback in, which would print between an event and its name. */
static struct {
    DWORD event;
    LONG child;
} heard_events[1024];
static int heard_count;

static void CALLBACK heard(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                           DWORD thread, DWORD time)
{
    (void)hook, (void)thread, (void)time;
    if (window != game || object != OBJID_CLIENT || heard_count == 1024)
        return;
    heard_events[heard_count].event = event;
    heard_events[heard_count++].child = child;
}

static void tell(DWORD event, LONG child)
{
    IAccessible *accessible = NULL;
    VARIANT id;
    BSTR text = NULL;
    printf("event 0x%lx %ld\n", event, child);
    if (AccessibleObjectFromEvent(game, OBJID_CLIENT, child, &accessible, &id) == S_OK) {
        if (SUCCEEDED(IAccessible_get_accName(accessible, id, &text)))
            put("event-name", child, text);
        SysFreeString(text);
        IAccessible_Release(accessible);
    }
    fflush(stdout);
}

int main(int argc, char **argv)
{
    IAccessible *object = NULL;
    VARIANT focus;
    long count = 0, child;
    HRESULT result;
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    game = FindWindowW(L"DarkOrmelWindow", NULL);
    if (!game) {
        fprintf(stderr, "no game window\n");
        return 2;
    }
    result = AccessibleObjectFromWindow(game, (DWORD)OBJID_CLIENT, &IID_IAccessible, (void **)&object);
    if (result != S_OK || !object) {
        fprintf(stderr, "AccessibleObjectFromWindow: 0x%lx\n", result);
        return 3;
    }
    put_texts(object, CHILDID_SELF);
    if (IAccessible_get_accChildCount(object, &count) == S_OK)
        printf("children: %ld\n", count);
    for (child = 1; child <= count; ++child)
        put_texts(object, child);
    VariantInit(&focus);
    if (IAccessible_get_accFocus(object, &focus) == S_OK && focus.vt == VT_I4)
        printf("focus: %ld\n", focus.lVal);
    else
        printf("focus: none\n");
    IAccessible_Release(object);
    fflush(stdout);

    if (argc == 3 && strcmp(argv[1], "--events") == 0) {
        DWORD process = 0, until;
        int told = 0;
        HWINEVENTHOOK hook;
        GetWindowThreadProcessId(game, &process);
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, NULL, heard, process, 0, WINEVENT_OUTOFCONTEXT);
        if (!hook) {
            fprintf(stderr, "SetWinEventHook failed\n");
            return 4;
        }
        printf("listening\n");
        fflush(stdout);
        until = GetTickCount() + (DWORD)atoi(argv[2]);
        for (;;) {
            MSG message;
            LONG left = (LONG)(until - GetTickCount());
            while (told < heard_count) {
                ++told;
                tell(heard_events[told - 1].event, heard_events[told - 1].child);
            }
            if (left <= 0)
                break;
            MsgWaitForMultipleObjects(0, NULL, FALSE, (DWORD)left, QS_ALLINPUT);
            while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        UnhookWinEvent(hook);
    }
    CoUninitialize();
    return fflush(stdout) == 0 ? 0 : 1;
}
