#pragma once
#include <string>

namespace dba {

// Takes a path; when no file stands there, creates the sample database there:
// departments, employees, customers, products, orders and order lines, with
// their keys and a few hundred rows of plausible data. The database is built
// under a temporary name and renamed into place, so it is whole or absent.
// Answers "" when the file exists afterwards, else why it could not be made.
std::string ensure_sample_database(const std::string& path);

}  // namespace dba
