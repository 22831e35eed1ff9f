// The C side of ormel_web.js: the page's input records, its canvas and its texts.
#pragma once

extern "C" {

// One input record of kOrmelEventInts ints into record; 0 when none waits.
int ormel_next_event(int* record);
double ormel_device_pixel_ratio();

// The canvas's backing store in device pixels, and its size on the page in CSS pixels.
void ormel_set_canvas_size(int deviceWidth, int deviceHeight, double cssWidth, double cssHeight);
void ormel_begin_frame(double scale);
void ormel_end_frame();
void ormel_fill_rect(int x, int y, int width, int height, int rgb);
// Drawing clipped to the rectangle until ormel_unclip.
void ormel_clip(int x, int y, int width, int height);
void ormel_unclip();
// align 0: y is the line's top; 1: y is the baseline.
void ormel_draw_text(const char* text, double x, double y, const char* family, double pixels, int rgb, int align);
// Writes width, ascent, descent and ascent + descent; returns the width.
double ormel_measure_text(const char* text, const char* family, double pixels, double* out);
void ormel_set_cursor(int kind);

void ormel_set_title(const char* text);
void ormel_set_screen_name(const char* text);
void ormel_set_screen_description(const char* text);
void ormel_announce(const char* text);
void ormel_set_picture(int id, const char* name, const char* lines);
void ormel_set_picture_description(int id, const char* text);
void ormel_remove_picture(int id);
void ormel_set_top_line(const char* text);
void ormel_game_ended();
}

namespace formkit::web {

// The records' layout, as ormelWeb.RECORD_INTS and its kinds.
constexpr int kOrmelEventInts = 8;
enum EventKind : int {
  kKeyDown = 1,
  kKeyUp = 2,
  kPointerDown = 3,
  kPointerUp = 4,
  kPointerMove = 5,
  kFocusIn = 6,
  kFocusOut = 7,
  kDensityChanged = 8,
  kPointerLeave = 9,
};

}  // namespace formkit::web
