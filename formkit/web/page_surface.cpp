// The page's canvas and texts, told to ormel_web.js only when they change.
#include "formkit/web/page_surface.h"

#include <cmath>
#include <utility>

#include "formkit/web/ormel_web.h"

namespace formkit::web {

namespace {

// Without a newline, find gives npos and substr returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

void PageSurface::ShowWindow() {
  shown_ = true;
  dirty_ = true;
}

void PageSurface::HideWindow() {
  shown_ = false;
  dirty_ = true;
}

void PageSurface::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  ormel_set_title(title.c_str());
}

void PageSurface::SetClientSize(int width, int height) {
  // A width of 800 at picture factor 2 is 1600 device pixels; with a ratio of 2 the page shows it
  // 800 CSS pixels wide.
  const int deviceWidth = width * density_.pictureFactor, deviceHeight = height * density_.pictureFactor;
  if (deviceWidth == deviceWidth_ && deviceHeight == deviceHeight_) return;
  deviceWidth_ = deviceWidth;
  deviceHeight_ = deviceHeight;
  // One device pixel to each of the canvas's pixels: on the page, the design's size in CSS pixels.
  ormel_set_canvas_size(deviceWidth, deviceHeight, deviceWidth / density_.ratio, deviceHeight / density_.ratio);
  dirty_ = true;  // a new size empties the canvas
}

void PageSurface::SetCursor(Cursor cursor) {
  // Every cursor but the hand counts as kind 0, so a change between two of those sends nothing.
  const int kind = cursor == Cursor::HandPoint ? 1 : 0;
  if (kind == cursor_) return;
  cursor_ = kind;
  ormel_set_cursor(kind);
}

void PageSurface::SetAccessibleName(const std::string& name) {
  // Returns before name_ is stored, so a name refused while muted still counts as new when set
  // again later.
  if (muted_) return;
  if (name == name_) return;
  name_ = name;
  ormel_set_screen_name(name.c_str());
}

void PageSurface::SetAccessibleDescription(const std::string& description) {
  if (muted_) return;
  if (description == description_) return;
  description_ = description;
  ormel_set_screen_description(description.c_str());
}

// Pictures are matched by position, which is also their id: one inserted at the front makes the
// later ones compare against their former neighbours.
void PageSurface::SetPictures(const std::vector<PictureReading>& pictures) {
  if (muted_) return;
  std::string topLine;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const PictureReading& picture = pictures[i];
    const PictureReading* was = i < pictures_.size() ? &pictures_[i] : nullptr;
    const int id = int(i);
    if (!was || was->name != picture.name || was->text != picture.text)
      ormel_set_picture(id, picture.name.c_str(), picture.text.c_str());
    if (!was || was->description != picture.description)
      ormel_set_picture_description(id, picture.description.c_str());
    // The first reading picture whose first line isn't empty gives the top line; with none it is
    // cleared.
    if (picture.holdsReading && topLine.empty()) topLine = FirstLine(picture.text);
  }
  // With five pictures before and three now, ids 3 and 4 go. This needs the old list, so pictures_
  // is replaced only afterwards.
  for (std::size_t i = pictures.size(); i < pictures_.size(); ++i) ormel_remove_picture(int(i));
  pictures_ = pictures;
  if (topLine != topLine_) {
    topLine_ = topLine;
    ormel_set_top_line(topLine.c_str());
  }
}

// Nothing is compared here, so a repeated message is sent again; one that comes while muted is
// dropped, not kept for later.
void PageSurface::Announce(const std::string& message) {
  if (!muted_) ormel_announce(message.c_str());
}

}  // namespace formkit::web
