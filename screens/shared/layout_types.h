// A control's place and size in its window's client pixels, as the layouts compute them.
#pragma once

struct Bounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const Bounds&) const = default;
};
