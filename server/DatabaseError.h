#pragma once
// Failures of the back end's SQLite storage: the message holds SQLite's own text and the
// statement (never a bound value). Raised by Database and Statement; the router answers them
// as an internal failure. ConstraintError is the UNIQUE (or other constraint) violation.
#include <stdexcept>
#include <string>

namespace server {

class DatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class ConstraintError : public DatabaseError {
public:
  using DatabaseError::DatabaseError;
};

}  // namespace server
