#include "game/core/ErrorReport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/analytics/AnalyticsClient.h"

namespace {

std::string TypeName(const std::exception& failure)
{
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(failure).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : typeid(failure).name();
  std::free(demangled);
  return name;
}

std::string InnerText(const std::exception& failure)
{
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

std::string ErrorReport::FullText(const std::exception& failure) { return TypeName(failure) + ": " + failure.what(); }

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
  text += "type--->" + TypeName(failure) + "\n";
  text += "toString--->" + FullText(failure) + "\n";
  return text;
}

void ErrorReport::Send(std::string_view title, const std::exception& failure)
{
  auto& analytics = engine::AnalyticsClient::Current();
  analytics.ReportError(title, Text(failure));
  analytics.UploadNow();
}
