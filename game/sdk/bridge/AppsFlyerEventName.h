/*
 * Holds the string constants behind the SDK's AppsFlyer reports as compile-time pointers to
 * literals, so using one costs no set-up and needs no object. There are two groups, event names
 * first and then the parameter keys that go with an event's values. Both groups have the same
 * type, const char*, so the compiler cannot tell an event name from a parameter key; the caller
 * has to pick from the right group. What gets reported is the literal, not the C++ identifier, so
 * renaming a constant leaves the data alone while editing its text starts a different event or
 * key.
 */
#pragma once
// The names of the AppsFlyer in-app events and their parameters that the SDK reports with
// AFSdkBridge::trackRichEvent: the tracker's standard names, so its dashboards know them.
// The content-list parameter is "ad_content_list", not "af_...": the reports have always
// carried that name, and changing it would split the data. Constants only.
namespace QuorSDK {

// Used only as a scope for its static constexpr members, so there is no reason to create one. The
// members are pointers: comparing one with another const char* using == compares addresses, so
// compare through std::string or std::string_view to test the text.
struct AppsFlyerEventName {
  // Events.
  static constexpr const char* AFEventLevelAchieved = "af_level_achieved";
  // From here on the identifiers carry a "string" prefix that AFEventLevelAchieved lacks; the
  // prefix is not part of the reported text.
  static constexpr const char* stringAFEventAddPaymentInfo = "af_add_payment_info";
  static constexpr const char* stringAFEventAddToCart = "af_add_to_cart";
  static constexpr const char* stringAFEventAddToWishlist = "af_add_to_wishlist";
  static constexpr const char* stringAFEventCompleteRegistration = "af_complete_registration";
  static constexpr const char* stringAFEventTutorial_completion = "af_tutorial_completion";
  static constexpr const char* stringAFEventInitiatedCheckout = "af_initiated_checkout";
  static constexpr const char* stringAFEventPurchase = "af_purchase";
  static constexpr const char* stringAFEventRate = "af_rate";
  static constexpr const char* stringAFEventSearch = "af_search";
  static constexpr const char* stringAFEventSpentCredits = "af_spent_credits";
  static constexpr const char* stringAFEventAchievementUnlocked = "af_achievement_unlocked";
  static constexpr const char* stringAFEventContentView = "af_content_view";
  static constexpr const char* stringAFEventListView = "af_list_view";
  static constexpr const char* stringAFEventTravelBooking = "af_travel_booking";
  static constexpr const char* stringAFEventShare = "af_share";
  static constexpr const char* stringAFEventInvite = "af_invite";
  static constexpr const char* stringAFEventLogin = "af_login";
  static constexpr const char* stringAFEventReEngage = "af_re_engage";
  static constexpr const char* stringAFEventUpdate = "af_update";
  static constexpr const char* stringAFEventOpenedFromPushNotification = "af_opened_from_push_notification";
  // The text is longer than the identifier suggests: "af_location_coordinates", not "af_location".
  // Copy the constant instead of rebuilding the text from its name.
  static constexpr const char* stringAFEventLocation = "af_location_coordinates";

  // Parameters.
  static constexpr const char* stringAFEventParamLevel = "af_level";
  static constexpr const char* stringAFEventParamScore = "af_score";
  static constexpr const char* stringAFEventParamSuccess = "af_success";
  // In AppsFlyer reports af_price is descriptive only; an amount counts as revenue when it is sent
  // under af_revenue.
  static constexpr const char* stringAFEventParamPrice = "af_price";
  static constexpr const char* stringAFEventParamContentType = "af_content_type";
  static constexpr const char* stringAFEventParamContentId = "af_content_id";
  static constexpr const char* stringAFEventParamContentList = "ad_content_list";
  static constexpr const char* stringAFEventParamCurrency = "af_currency";
  static constexpr const char* stringAFEventParamQuantity = "af_quantity";
  static constexpr const char* stringAFEventParamRegistrationMethod = "af_registration_method";
  static constexpr const char* stringAFEventParamPaymentInfoAvailable = "af_payment_info_available";
  // Gives the scale for af_rating_value: a rating of 4 means little unless the report also says
  // whether the top is 5 or 10.
  static constexpr const char* stringAFEventParamMaxRatingValue = "af_max_rating_value";
  static constexpr const char* stringAFEventParamRatingValue = "af_rating_value";
  static constexpr const char* stringAFEventParamSearchString = "af_search_string";
  static constexpr const char* stringAFEventParamDateA = "af_date_a";
  static constexpr const char* stringAFEventParamDateB = "af_date_b";
  static constexpr const char* stringAFEventParamDestinationA = "af_destination_a";
  static constexpr const char* stringAFEventParamDestinationB = "af_destination_b";
  static constexpr const char* stringAFEventParamDescription = "af_description";
  static constexpr const char* stringAFEventParamClass = "af_class";
  static constexpr const char* stringAFEventParamEventStart = "af_event_start";
  static constexpr const char* stringAFEventParamEventEnd = "af_event_end";
  static constexpr const char* stringAFEventParamLat = "af_lat";
  static constexpr const char* stringAFEventParamLong = "af_long";
  static constexpr const char* stringAFEventParamCustomerUserId = "af_customer_user_id";
  static constexpr const char* stringAFEventParamValidated = "af_validated";
  // The key AppsFlyer adds up as revenue. Send af_currency with it, since the number alone does
  // not say which currency it is in.
  static constexpr const char* stringAFEventParamRevenue = "af_revenue";
  static constexpr const char* stringAFEventParamReceiptId = "af_receipt_id";
  // The numbered keys run from 1 to 10 with no 0, so an index counted from zero must be raised by
  // one before it is matched to a key.
  static constexpr const char* stringAFEventParam1 = "af_param_1";
  static constexpr const char* stringAFEventParam2 = "af_param_2";
  static constexpr const char* stringAFEventParam3 = "af_param_3";
  static constexpr const char* stringAFEventParam4 = "af_param_4";
  static constexpr const char* stringAFEventParam5 = "af_param_5";
  static constexpr const char* stringAFEventParam6 = "af_param_6";
  static constexpr const char* stringAFEventParam7 = "af_param_7";
  static constexpr const char* stringAFEventParam8 = "af_param_8";
  static constexpr const char* stringAFEventParam9 = "af_param_9";
  static constexpr const char* stringAFEventParam10 = "af_param_10";
};

}  // namespace QuorSDK
