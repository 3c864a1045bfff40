#pragma once
// Failures of the back end's storage (SQLite or PostgreSQL): the message holds the store's
// own text and the statement (never a bound value). Raised by the Database classes and
// Statement; the router answers them as an internal failure, except UnstorableValueError,
// which is a field the store cannot hold (answered as a malformed field).
// ConstraintError is a UNIQUE (or other constraint) violation; ConflictError a clash with a
// concurrent unit of work (a serialization failure or a deadlock) that may simply be run
// again, which Database::Transaction does by itself.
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

class ConflictError : public DatabaseError {
public:
  using DatabaseError::DatabaseError;
};

// Text with a NUL byte, or bytes that are no text in the database's encoding.
class UnstorableValueError : public DatabaseError {
public:
  using DatabaseError::DatabaseError;
};

}  // namespace server
