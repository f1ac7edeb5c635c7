/*
 * Creates the sample database only when nothing stands at the path. The schema and rows come from
 * one SQL script, run in a single transaction against a fresh file next to the target. That file
 * is renamed onto the path only when opening it and running the script both succeed. Any failure
 * removes the temporary file and answers a message.
 */
#include "core/sample_database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dba {
namespace {

constexpr const char* kSchema = R"SQL(
CREATE TABLE departments (
  dept_id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  city TEXT NOT NULL
);
CREATE TABLE employees (
  emp_id INTEGER PRIMARY KEY,
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  dept_id INTEGER NOT NULL REFERENCES departments(dept_id),
  manager_id INTEGER REFERENCES employees(emp_id),
  hired DATE NOT NULL,
  salary NUMERIC NOT NULL CHECK (salary > 0)
);
CREATE TABLE customers (
  cust_id INTEGER PRIMARY KEY,
  company TEXT NOT NULL,
  contact TEXT,
  city TEXT NOT NULL,
  country TEXT NOT NULL
);
CREATE TABLE products (
  prod_id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  category TEXT NOT NULL,
  unit_price NUMERIC NOT NULL CHECK (unit_price >= 0),
  in_stock INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE orders (
  order_id INTEGER PRIMARY KEY,
  cust_id INTEGER NOT NULL REFERENCES customers(cust_id),
  emp_id INTEGER NOT NULL REFERENCES employees(emp_id),
  ordered DATE NOT NULL,
  shipped DATE
);
CREATE TABLE order_lines (
  order_id INTEGER NOT NULL REFERENCES orders(order_id),
  line_no INTEGER NOT NULL,
  prod_id INTEGER NOT NULL REFERENCES products(prod_id),
  quantity INTEGER NOT NULL CHECK (quantity > 0),
  unit_price NUMERIC NOT NULL,
  PRIMARY KEY (order_id, line_no)
);
CREATE INDEX orders_by_customer ON orders(cust_id);
CREATE INDEX employees_by_dept ON employees(dept_id);
CREATE VIEW order_totals AS
  SELECT o.order_id, c.company, o.ordered, SUM(l.quantity * l.unit_price) AS total
  FROM orders o JOIN customers c ON c.cust_id = o.cust_id
  JOIN order_lines l ON l.order_id = o.order_id
  GROUP BY o.order_id;

INSERT INTO departments VALUES
  (1, 'Sales', 'Chicago'), (2, 'Accounting', 'New York'), (3, 'Warehouse', 'Dallas'),
  (4, 'Research', 'Boston'), (5, 'Administration', 'Chicago');
INSERT INTO employees VALUES
  (1, 'Margaret', 'Holloway', 5, NULL, '1981-03-02', 98000),
  (2, 'Thomas', 'Brennan', 1, 1, '1982-06-14', 71500),
  (3, 'Alice', 'Nakamura', 2, 1, '1983-01-10', 68250),
  (4, 'Robert', 'Okafor', 3, 1, '1984-09-03', 59900),
  (5, 'Linda', 'Kowalski', 4, 1, '1983-11-21', 75400),
  (6, 'James', 'Whitfield', 1, 2, '1985-02-18', 48200),
  (7, 'Sofia', 'Marquez', 1, 2, '1986-07-07', 46750),
  (8, 'Daniel', 'Schreiber', 1, 2, '1987-04-27', 44100),
  (9, 'Grace', 'Olsen', 2, 3, '1986-10-01', 41300),
  (10, 'Henry', 'Dubois', 2, 3, '1988-03-15', 39800),
  (11, 'Nora', 'Fitzgerald', 3, 4, '1987-08-24', 35600),
  (12, 'Victor', 'Petrov', 3, 4, '1988-12-05', 34900),
  (13, 'Emma', 'Lindqvist', 3, 4, '1989-05-30', 33750),
  (14, 'Samuel', 'Adeyemi', 4, 5, '1988-01-19', 52300),
  (15, 'Clara', 'Rossi', 4, 5, '1989-09-11', 50900),
  (16, 'Peter', 'Haugen', 5, 1, '1985-06-03', 42000);
INSERT INTO customers VALUES
  (1, 'Acme Hardware', 'Ruth Baker', 'Denver', 'USA'),
  (2, 'Blue Harbor Foods', 'Ken Yamada', 'Seattle', 'USA'),
  (3, 'Cordwell & Sons', 'Edith Cordwell', 'London', 'UK'),
  (4, 'Delta Office Supply', 'Marcus Hale', 'Atlanta', 'USA'),
  (5, 'Elmwood Books', 'Janet Price', 'Toronto', 'Canada'),
  (6, 'Fjord Trading', 'Lars Eriksen', 'Oslo', 'Norway'),
  (7, 'Granite Builders', 'Paula Reyes', 'Phoenix', 'USA'),
  (8, 'Hoffmann Werkzeug', 'Jürgen Hoffmann', 'München', 'Germany'),
  (9, 'Island Outfitters', 'Maya Kealoha', 'Honolulu', 'USA'),
  (10, 'Juniper Café', 'Chloé Martin', 'Montréal', 'Canada'),
  (11, 'Keystone Pharmacy', 'Frank Russo', 'Pittsburgh', 'USA'),
  (12, 'Lakeside Marine', 'Olga Ivanova', 'Duluth', 'USA');
INSERT INTO products VALUES
  (1, 'Claw hammer', 'Tools', 14.95, 120),
  (2, 'Cordless drill', 'Tools', 89.00, 35),
  (3, 'Tape measure 25 ft', 'Tools', 9.49, 210),
  (4, 'Copy paper, case', 'Office', 32.50, 80),
  (5, 'Ballpoint pens, box of 12', 'Office', 4.25, 400),
  (6, 'Desk lamp', 'Office', 27.80, 44),
  (7, 'Ground coffee 1 lb', 'Food', 7.99, 150),
  (8, 'Olive oil 1 l', 'Food', 11.20, 95),
  (9, 'Rain jacket', 'Clothing', 64.00, 28),
  (10, 'Wool socks', 'Clothing', 12.00, 180),
  (11, 'Life vest', 'Marine', 49.95, 22),
  (12, 'Anchor rope 50 ft', 'Marine', 38.40, 17),
  (13, 'First aid kit', 'Health', 24.99, 60),
  (14, 'Vitamin C, 100 tablets', 'Health', 8.75, 0),
  (15, 'Atlas of the World', 'Books', 45.00, 12);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO orders
  SELECT i, 1 + (i * 7) % 12, CASE (i % 3) WHEN 0 THEN 2 WHEN 1 THEN 6 ELSE 7 END,
         date('1990-01-02', '+' || (i * 5) || ' days'),
         CASE WHEN i > 55 THEN NULL ELSE date('1990-01-02', '+' || (i * 5 + 1 + i % 4) || ' days') END
  FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
INSERT INTO order_lines
  SELECT 1 + (i - 1) % 60, 1 + (i - 1) / 60, p.prod_id, 1 + (i * 13) % 9, p.unit_price
  FROM n JOIN products p ON p.prod_id = 1 + (i * 11) % 15;
)SQL";

}  // namespace

std::string ensure_sample_database(const std::string& path) {
    struct stat info {};
    // Any entry at the path counts as present, file or not, so an existing database is never
    // rebuilt or checked.
    if (::stat(path.c_str(), &info) == 0) return "";
    auto slash = path.rfind('/');
    // Only the last directory level is made, and its result is ignored; if it cannot be made,
    // opening the temporary file below fails and reports why. slash > 0 skips a path directly
    // under the root.
    if (slash != std::string::npos && slash > 0) ::mkdir(path.substr(0, slash).c_str(), 0700);
    // A temporary file left by an interrupted run is removed first, since the script's CREATE
    // TABLE statements fail on tables that already exist.
    std::string temp = path + ".new";
    ::unlink(temp.c_str());
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // sqlite3_open_v2 leaves the handle null only when it cannot allocate one; otherwise the
        // handle carries the error text.
        error = db ? sqlite3_errmsg(db) : "out of memory";
    } else {
        char* message = nullptr;
        // One transaction makes the several hundred inserts a single commit. sqlite3_exec stops at
        // the first failing statement and reports it through message, which must be freed with
        // sqlite3_free.
        std::string script = std::string("BEGIN;") + kSchema + "COMMIT;";
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = message ? message : "unknown error";
            sqlite3_free(message);
        }
    }
    // Closing before the rename releases the file; sqlite3_close also accepts the null handle of a
    // failed allocation.
    sqlite3_close(db);
    // The rename runs only when no earlier step failed; a failed rename leaves the temporary file,
    // which the next block removes.
    if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) error = "cannot rename";
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return "Cannot create the sample database " + path + ": " + error;
    }
    ::chmod(path.c_str(), 0600);
    return "";
}

}  // namespace dba
