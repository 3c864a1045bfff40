#pragma once
// A part of a tool screen that is shown or hidden as a whole.
namespace publisher {

struct Panel {
  bool active = false;
};

}  // namespace publisher
