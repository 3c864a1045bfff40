/*
 * Turns an exception into a labelled text and passes it to analytics. Text() lays out the
 * sections, with InnerText supplying the nested failure and FullText the one-line form.
 */
#include "game/core/ErrorReport.h"

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/TypeName.h"

namespace {

std::string InnerText(const std::exception& failure)
{
  // This throws only when the failure carries a nested exception, which the handlers below turn
  // into text; otherwise control falls through to the empty result. Only one level is unwrapped.
  try {
    std::rethrow_if_nested(failure);
  } catch (const std::exception& inner) {
    return ErrorReport::FullText(inner);
  } catch (...) {
    return "(a value that is not an exception)";
  }
  return {};
}

}  // namespace

// typeid on a reference to a polymorphic type gives the dynamic type, so a std::runtime_error is
// named as such, not as std::exception.
std::string ErrorReport::FullText(const std::exception& failure) { return engine::TypeName(typeid(failure)) + ": " + failure.what(); }

std::string ErrorReport::Text(const std::exception& failure)
{
  // C++ failures carry no stack trace, source or failing operation; the sections stay,
  // empty, so the report keeps its shape.
  std::string text;
  text += "StackTrace--->\n";
  text += "Message--->" + std::string(failure.what()) + "\n";
  text += "Source--->\n";
  text += "TargetSite--->\n";
  text += "InnerException--->" + InnerText(failure) + "\n";
  text += "type--->" + engine::TypeName(typeid(failure)) + "\n";
  text += "toString--->" + FullText(failure) + "\n";
  return text;
}

void ErrorReport::Send(std::string_view title, const std::exception& failure)
{
  auto& analytics = engine::AnalyticsClient::Current();
  analytics.ReportError(title, Text(failure));
  analytics.UploadNow();
}
