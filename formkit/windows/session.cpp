// The main form, the pages, the modal depth and the program's end.
#include "formkit/windows/session.h"

#include <algorithm>
#include <cassert>

#include "formkit/windows/form.h"

namespace formkit {

namespace {
Session* current = nullptr;  // the running application's, set for its lifetime
}  // namespace

Session::Session(Platform& platform) : platform_(platform), keys_(platform.Loop()) {
  assert(!current && "one application at a time");
  current = this;
  // Keys go to the page on top, whichever it is.
  keys_.SetTop([]() -> KeyTarget* { return Form::OnTop(); });
  keys_.SetOnlyRealReleases(platform.OnlyRealReleases());
}

Session::~Session() { current = nullptr; }

Session& Session::Current() {
  assert(current && "no application runs");
  return *current;
}

bool Session::Exists() { return current != nullptr; }

void Session::AddPage(Form* form) { pages_.insert(pages_.begin(), form); }

void Session::RemovePage(Form* form) {
  std::erase(pages_, form);
  if (mainForm_ == form) mainForm_ = nullptr;
}

void Session::PageShown(Form* form) {
  std::erase(pages_, form);
  pages_.push_back(form);
}

Form* Session::PageOnTop() const {
  for (auto page = pages_.rbegin(); page != pages_.rend(); ++page)
    if ((*page)->IsShown()) return *page;
  return nullptr;
}

void Session::Terminate() {
  terminated_ = true;
  keys_.Close();
  platform_.Ending();
  platform_.Loop().QuitAll();
}

}  // namespace formkit
