// The names a host binds the five exports by, for the C++ code that drives a plug-in (the
// troubleshooting host). quilpen32.def exports them; the tests keep a list of their own, as a check
// of both.
#pragma once

constexpr char TIVORN_IDENTITY_EXPORT[] = "TivornIdentity";
constexpr char ABOUT_NAME_EXPORT[] = "AboutName";
constexpr char VERSION_EXPORT[] = "Version";
constexpr char EXECUTE_EXPORT[] = "Execute";
constexpr char RETREIVE_EXPORT[] = "Retreive";  // e before i, as hosts bind it

// The three that return a text, in the order a host shows them.
constexpr const char* TEXT_EXPORTS[] = {TIVORN_IDENTITY_EXPORT, ABOUT_NAME_EXPORT, VERSION_EXPORT};
// Every export a plug-in must have.
constexpr const char* PLUGIN_EXPORTS[] = {TIVORN_IDENTITY_EXPORT, ABOUT_NAME_EXPORT, VERSION_EXPORT, EXECUTE_EXPORT,
                                          RETREIVE_EXPORT};
