// The window's IAccessible: the screen as the client area, the announcement and the pictures
// as its simple children, and the events that make Narrator and NVDA speak.
#include "formkit/win32/win32_access.h"

#include <initguid.h>
#include <oleacc.h>

#include <utility>

#include "formkit/win32/win32_text.h"

namespace formkit {

namespace {

// The announcement is always child 1, so that its live setting is given once; picture i is
// child i + 2.
constexpr LONG kAnnouncementChild = 1;
constexpr LONG kFirstPictureChild = 2;

// UI Automation's LiveSetting property, as an annotation of an MSAA child (UIAutomationCoreApi.h;
// not in mingw-w64's headers).
DEFINE_GUID(kLiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb);
constexpr LONG kAssertive = 2;

HRESULT Text(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = SysAllocStringLen(text.data(), UINT(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The child with the focus while the window has it: the picture that holds the reading, or
// the screen itself.
LONG ReadingChildOf(const AccessReading& reading) {
  for (std::size_t i = 0; i < reading.pictures.size(); ++i)
    if (reading.pictures[i].holdsReading) return LONG(i) + kFirstPictureChild;
  return CHILDID_SELF;
}

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

}  // namespace

// Served to readers in other processes through COM; forgets the window when it goes, as a
// reader may hold it longer.
class AccessibleClient final : public IAccessible {
 public:
  explicit AccessibleClient(const AccessReading* reading) : reading_(reading) {}
  void Forget() { reading_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: readers call IAccessible's methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!reading_) return E_FAIL;
    return CreateStdAccessibleObject(reading_->window, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = reading_ ? LONG(reading_->pictures.size()) + 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The children are simple elements, read through this object by their ids.
    return Valid(child) && child.lVal != CHILDID_SELF ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!Valid(child)) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF) return Text(reading_->name, name);
    if (child.lVal == kAnnouncementChild) return Text(reading_->announcement, name);
    return Text(PictureOf(child).name, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!Valid(child)) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF || child.lVal == kAnnouncementChild) return Text({}, value);
    // A picture's lines, the top one first: what a reader reads of a focused text.
    return Text(PictureOf(child).text, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!Valid(child)) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF) return Text(reading_->description, description);
    if (child.lVal == kAnnouncementChild) return Text({}, description);
    return Text(PictureOf(child).description, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    if (!Valid(child)) return E_INVALIDARG;
    LONG id = ROLE_SYSTEM_CLIENT;
    if (child.lVal == kAnnouncementChild)
      id = ROLE_SYSTEM_ALERT;
    else if (child.lVal != CHILDID_SELF)
      // The picture that holds the reading is a read-only text, read from its top line.
      id = PictureOf(child).holdsReading ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_GRAPHIC;
    *role = Child(id);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    if (!Valid(child)) return E_INVALIDARG;
    const bool focused = GetFocus() == reading_->window;
    LONG bits = STATE_SYSTEM_READONLY;
    if (child.lVal == CHILDID_SELF) {
      bits = STATE_SYSTEM_FOCUSABLE | (focused && Focused() == CHILDID_SELF ? STATE_SYSTEM_FOCUSED : 0);
    } else if (child.lVal >= kFirstPictureChild && PictureOf(child).holdsReading) {
      bits |= STATE_SYSTEM_FOCUSABLE | (focused && Focused() == child.lVal ? STATE_SYSTEM_FOCUSED : 0);
    }
    *state = Child(bits);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Text({}, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override { return Text({}, shortcut); }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    VariantInit(focus);
    if (reading_ && GetFocus() == reading_->window) *focus = Child(Focused());
    return reading_ ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection) VariantInit(selection);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override { return Text({}, action); }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    if (!Valid(child)) return E_INVALIDARG;
    // Every child on the whole client area: a picture's place on the page is not told here.
    RECT area;
    GetClientRect(reading_->window, &area);
    POINT origin{0, 0};
    ClientToScreen(reading_->window, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = area.right;
    *height = area.bottom;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    VariantInit(end);
    if (!Valid(start)) return E_INVALIDARG;
    LONG count = 0;
    get_accChildCount(&count);
    LONG to = 0;
    if (start.lVal == CHILDID_SELF && direction == NAVDIR_FIRSTCHILD)
      to = 1;
    else if (start.lVal == CHILDID_SELF && direction == NAVDIR_LASTCHILD)
      to = count;
    else if (start.lVal != CHILDID_SELF && (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN))
      to = start.lVal + 1;
    else if (start.lVal != CHILDID_SELF && (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP))
      to = start.lVal - 1;
    if (to < 1 || to > count) return S_FALSE;
    *end = Child(to);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    VariantInit(hit);
    if (!reading_) return E_FAIL;
    POINT at{x, y};
    ScreenToClient(reading_->window, &at);
    RECT area;
    GetClientRect(reading_->window, &area);
    if (!PtInRect(&area, at)) return S_FALSE;
    *hit = Child(CHILDID_SELF);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  LONG Focused() const { return ReadingChildOf(*reading_); }

  bool Valid(const VARIANT& child) const {
    if (!reading_ || child.vt != VT_I4) return false;
    return child.lVal >= CHILDID_SELF && child.lVal < LONG(reading_->pictures.size()) + kFirstPictureChild;
  }
  const AccessReading::Picture& PictureOf(const VARIANT& child) const {
    return reading_->pictures[std::size_t(child.lVal - kFirstPictureChild)];
  }

  const AccessReading* reading_;
  ULONG references_ = 1;
};

Win32Access::Win32Access(HWND& window) : window_(window) {
  // Readers in other processes reach the object through COM, on this (the window's) thread.
  comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

Win32Access::~Win32Access() {
  if (client_) {
    client_->Forget();
    CoDisconnectObject(client_, 0);
    client_->Release();
  }
  if (comStarted_) CoUninitialize();
}

LRESULT Win32Access::ObjectAsked(WPARAM wParam, LPARAM lParam) {
  if (LONG(lParam) != OBJID_CLIENT) return DefWindowProcW(window_, WM_GETOBJECT, wParam, lParam);
  reading_.window = window_;
  if (!client_) {
    client_ = new AccessibleClient(&reading_);
    // Narrator reads a live region's changes only when it is live (EVENT_OBJECT_LIVEREGIONCHANGED
    // below); the annotation is Windows' way of saying so of an MSAA child.
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                   reinterpret_cast<void**>(&services)))) {
      services->SetHwndProp(window_, DWORD(OBJID_CLIENT), DWORD(kAnnouncementChild), kLiveSettingProperty,
                            Child(kAssertive));
      services->Release();
    }
  }
  return LresultFromObject(IID_IAccessible, wParam, client_);
}

void Win32Access::Tell(DWORD event, LONG child) const {
  if (!muted_ && window_) NotifyWinEvent(event, window_, OBJID_CLIENT, child);
}

LONG Win32Access::ReadingChild() const { return ReadingChildOf(reading_); }

void Win32Access::SetName(const std::string& name) {
  std::wstring wide = Widen(name);
  if (muted_ || wide == reading_.name) return;
  reading_.name = std::move(wide);
  Tell(EVENT_OBJECT_NAMECHANGE, CHILDID_SELF);
}

void Win32Access::SetDescription(const std::string& description) {
  std::wstring wide = Widen(description);
  if (muted_ || wide == reading_.description) return;
  reading_.description = std::move(wide);
  Tell(EVENT_OBJECT_DESCRIPTIONCHANGE, CHILDID_SELF);
}

void Win32Access::SetPictures(const std::vector<PictureReading>& pictures) {
  if (muted_) return;
  std::vector<AccessReading::Picture> wide;
  for (const PictureReading& picture : pictures)
    wide.push_back({Widen(picture.name), Widen(picture.description), Widen(picture.text), picture.holdsReading});
  const auto same = [](const AccessReading::Picture& a, const AccessReading::Picture& b) {
    return a.name == b.name && a.description == b.description && a.text == b.text && a.holdsReading == b.holdsReading;
  };
  const LONG readingWas = ReadingChild();
  const bool sameCount = wide.size() == reading_.pictures.size();
  std::vector<LONG> changed;
  for (std::size_t i = 0; i < wide.size(); ++i)
    if (!sameCount || !same(wide[i], reading_.pictures[i])) changed.push_back(LONG(i) + kFirstPictureChild);
  if (changed.empty() && sameCount) return;
  reading_.pictures = std::move(wide);
  if (!sameCount) {
    Tell(EVENT_OBJECT_REORDER, CHILDID_SELF);
  } else {
    for (LONG child : changed) {
      Tell(EVENT_OBJECT_NAMECHANGE, child);
      Tell(EVENT_OBJECT_VALUECHANGE, child);
    }
  }
  // A new picture to read (a riddle after the map, or the next one at once) takes the focus, so
  // that a reader reads its top line.
  const LONG readingNow = ReadingChild();
  const bool newReading = readingNow != CHILDID_SELF && (readingNow != readingWas || !changed.empty());
  if (newReading && GetFocus() == window_) Tell(EVENT_OBJECT_FOCUS, readingNow);
}

void Win32Access::Announce(const std::string& message) {
  if (muted_) return;
  reading_.announcement = Widen(message);
  Tell(EVENT_OBJECT_NAMECHANGE, kAnnouncementChild);
  // Narrator speaks a live region's change (the MSAA event becomes UI Automation's
  // LiveRegionChanged, the child being annotated as assertive); NVDA speaks an alert object on
  // EVENT_SYSTEM_ALERT. Each reader takes one of the two, so nothing is said twice.
  Tell(EVENT_OBJECT_LIVEREGIONCHANGED, kAnnouncementChild);
  Tell(EVENT_SYSTEM_ALERT, kAnnouncementChild);
}

void Win32Access::FocusGained() {
  const LONG reading = ReadingChild();
  if (reading != CHILDID_SELF) Tell(EVENT_OBJECT_FOCUS, reading);
}

bool Win32Access::ReaderListening() {
  BOOL running = FALSE;
  return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}

}  // namespace formkit
