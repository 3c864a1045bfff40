#pragma once
// The calls of the bag, shop and collection screens into the main city and the home, which
// are built beside these screens: each logs that its target is not built yet and does
// nothing, until the main city replaces it with the real call. Main thread only.
class PlannedCity {
public:
  // MainCity.OpenHome
  static void OpenHome();
  // MainCity.OpenPark
  static void OpenPark();
  // GameUIHome.SetBagTipBtn: the home's reminder to pack the travel bag.
  static void SetBagTipBtn();
};
