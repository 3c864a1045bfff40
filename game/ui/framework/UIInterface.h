#pragma once
// What every panel offers: ButtonOpen shows and fills it, ButtonClose hides it,
// ClearData drops what it holds (called whenever it is hidden).
class UIInterface {
public:
  virtual ~UIInterface() = default;
  virtual void ButtonOpen() = 0;
  virtual void ButtonClose() = 0;
  virtual void ClearData() = 0;
};
