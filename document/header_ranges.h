// The values the viewer gives a meaning to in the header bytes a publisher chooses. docbuild
// refuses others; the viewer copes with them where a damaged image could hold one.
#pragma once

/// An inclusive range of byte values.
struct ByteRange {
  int low, high;

  constexpr bool Contains(int v) const { return v >= low && v <= high; }
};

constexpr ByteRange kColourSchemes{0, 18};
constexpr ByteRange kMenuStyles{1, 50};  // the last digit the colours, the tens the shading
constexpr ByteRange kOutputPermissions{0, 3};
