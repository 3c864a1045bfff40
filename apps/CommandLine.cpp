/*
 * Turns CLI11's exceptions into exit statuses, so a caller of Parse either goes on or returns the
 * status it was given.
 */
#include "CommandLine.h"

#include <iostream>

namespace {

// "lumo play" when a subcommand was named, else "lumo".
std::string CommandName(const CLI::App& app)
{
  std::string name = app.get_name();
  // With no filter argument, CLI11 lists the subcommands that were parsed, not those defined.
  for (const CLI::App* sub : app.get_subcommands()) {
    name += " " + sub->get_name();
  }
  return name;
}

}  // namespace

std::optional<int> CommandLine::Parse(CLI::App& app, int argc, char** argv)
{
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    // The ParseError handler stands last because the help and version exceptions derive from it.
    return UsageError(app, error.what());
  }
  return std::nullopt;
}

int CommandLine::UsageError(const CLI::App& app, const std::string& fault)
{
  const std::string command = CommandName(app);
  std::cerr << app.get_name() << ": " << fault << "\n"
            << "Run '" << command << " --help' for the options.\n";
  return kUsageError;
}
