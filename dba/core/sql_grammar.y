/* The DBA's SQL grammar: a solid subset of SQLite's SQL, used only to name
   the tokens that could stand where a statement went wrong. It builds no tree.
   In the PostgreSQL dialect the text is split by that dialect's rules and the
   tokens that only SQLite takes are left out of the list. */
%require "3.6"
%define api.pure full
%define api.prefix {dbasql_}
%define api.value.type {int}
%define parse.error custom
%define parse.lac full
%param {dba::ParseContext* ctx}

%code requires {
#include <cstddef>
namespace dba { struct ParseContext; }
}

%code {
#include <cstring>
#include <map>
#include <string>

#include "core/sql_lexer.h"
#include "core/sql_syntax.h"

namespace dba {
struct ParseContext {
    SqlLexer lexer;
    SqlToken last;
    SqlToken previous;  // the token before the last
    SyntaxReport report;
};
}  // namespace dba

static int dbasql_lex(DBASQL_STYPE* value, dba::ParseContext* ctx);
static void dbasql_error(dba::ParseContext* ctx, const char* message);
}

%token END_OF_INPUT 0 "end of query"
%token ID "identifier" STRING "string" NUMBER "number" BLOB "blob" VARIABLE "parameter"
%token SEMI ";" LP "(" RP ")" COMMA "," DOT "." STAR "*" PLUS "+" MINUS "-" SLASH "/"
%token REM "%" EQ "=" NE "<>" LT "<" LE "<=" GT ">" GE ">=" CONCAT "||" BITAND "&"
%token BITOR "|" BITNOT "~" LSHIFT "<<" RSHIFT ">>" PTR "->"
%token ABORT "ABORT" ACTION "ACTION" ADD "ADD" ALL "ALL" ALTER "ALTER" AND "AND" AS "AS"
%token ASC "ASC" AUTOINCREMENT "AUTOINCREMENT" BEGIN_ "BEGIN" BETWEEN "BETWEEN" BY "BY"
%token CASCADE "CASCADE" CASE "CASE" CAST "CAST" CHECK "CHECK" COLLATE "COLLATE"
%token COLUMN "COLUMN" COMMIT "COMMIT" CONFLICT "CONFLICT" CONSTRAINT "CONSTRAINT"
%token CREATE "CREATE" CROSS "CROSS" CURRENT_DATE "CURRENT_DATE" CURRENT_TIME "CURRENT_TIME"
%token CURRENT_TIMESTAMP "CURRENT_TIMESTAMP" DEFAULT "DEFAULT" DEFERRED "DEFERRED"
%token DELETE "DELETE" DESC "DESC" DISTINCT "DISTINCT" DROP "DROP" ELSE "ELSE" END "END"
%token ESCAPE "ESCAPE" EXCEPT "EXCEPT" EXCLUSIVE "EXCLUSIVE" EXISTS "EXISTS" FAIL "FAIL"
%token FOREIGN "FOREIGN" FROM "FROM" FULL "FULL" GLOB "GLOB" GROUP "GROUP" HAVING "HAVING"
%token IF "IF" IGNORE "IGNORE" IMMEDIATE "IMMEDIATE" IN "IN" INDEX "INDEX" INNER "INNER"
%token INSERT "INSERT" INTERSECT "INTERSECT" INTO "INTO" IS "IS" ISNULL "ISNULL" JOIN "JOIN"
%token KEY "KEY" LEFT "LEFT" LIKE "LIKE" LIMIT "LIMIT" MATCH "MATCH" NATURAL "NATURAL"
%token NO "NO" NOT "NOT" NOTNULL "NOTNULL" NULL_ "NULL" OFFSET "OFFSET" ON "ON" OR "OR"
%token ORDER "ORDER" OUTER "OUTER" PRIMARY "PRIMARY" REFERENCES "REFERENCES"
%token REGEXP "REGEXP" RENAME "RENAME" REPLACE "REPLACE" RESTRICT "RESTRICT" RIGHT "RIGHT"
%token ROLLBACK "ROLLBACK" SELECT "SELECT" SET "SET" TABLE "TABLE" TEMP "TEMP"
%token TEMPORARY "TEMPORARY" THEN "THEN" TO "TO" TRANSACTION "TRANSACTION" UNION "UNION"
%token UNIQUE "UNIQUE" UPDATE "UPDATE" USING "USING" VALUES "VALUES" VIEW "VIEW"
%token WHEN "WHEN" WHERE "WHERE" WITH "WITH" WITHOUT "WITHOUT" RECURSIVE "RECURSIVE"
%token MATERIALIZED "MATERIALIZED"

%left OR
%left AND
%right NOT
%left IS MATCH LIKE GLOB REGEXP BETWEEN IN ISNULL NOTNULL NE EQ
%left GT LE LT GE
%precedence ESCAPE
%left BITAND BITOR LSHIFT RSHIFT
%left PLUS MINUS
%left STAR SLASH REM
%left CONCAT PTR
%precedence COLLATE
%precedence BITNOT

%%

input: cmdlist ;
cmdlist: cmd_opt | cmdlist ";" cmd_opt ;
cmd_opt: %empty | cmd ;
cmd: select | insert | update | delete
   | with_clause insert | with_clause update | with_clause delete
   | create_table | create_index | create_view | drop | alter
   | "BEGIN" begin_kind trans_opt | "COMMIT" trans_opt | "END" trans_opt
   | "ROLLBACK" trans_opt ;
begin_kind: %empty | "DEFERRED" | "IMMEDIATE" | "EXCLUSIVE" ;
trans_opt: %empty | "TRANSACTION" ;

/* Names: identifiers, and the keywords SQLite also takes as names. */
nm: "identifier" | "ABORT" | "ACTION" | "CONFLICT" | "FAIL" | "IGNORE" | "KEY" | "NO"
  | "REPLACE" | "CASCADE" | "RESTRICT" ;
qualified_name: nm | nm "." nm ;
id_list: nm | id_list "," nm ;

/* SELECT */
select: compound order_opt limit_opt | with_clause compound order_opt limit_opt ;
with_clause: "WITH" cte_list | "WITH" "RECURSIVE" cte_list ;
cte_list: cte | cte_list "," cte ;
cte: nm column_list_opt "AS" "(" select ")"
   | nm column_list_opt "AS" "MATERIALIZED" "(" select ")"
   | nm column_list_opt "AS" "NOT" "MATERIALIZED" "(" select ")" ;
compound: select_core | compound compound_op select_core ;
compound_op: "UNION" | "UNION" "ALL" | "INTERSECT" | "EXCEPT" ;
select_core: "SELECT" distinct_opt result_list from_opt where_opt group_opt
           | "VALUES" values_list ;
values_list: "(" expr_list ")" | values_list "," "(" expr_list ")" ;
distinct_opt: %empty | "DISTINCT" | "ALL" ;
result_list: result_col | result_list "," result_col ;
result_col: expr as_opt | "*" | nm "." "*" ;
as_opt: %empty | "AS" nm | "AS" "string" | "identifier" | "string" ;
from_opt: %empty | "FROM" table_list ;
table_list: table_ref | table_list join_op table_ref join_constraint ;
table_ref: qualified_name alias_opt | "(" select ")" alias_opt ;
alias_opt: %empty | "AS" nm | "identifier" ;
join_op: "," | "JOIN" | "NATURAL" "JOIN" | join_type "JOIN" | "NATURAL" join_type "JOIN" ;
join_type: "LEFT" | "LEFT" "OUTER" | "RIGHT" | "RIGHT" "OUTER" | "FULL" | "FULL" "OUTER"
         | "INNER" | "CROSS" ;
join_constraint: %empty | "ON" expr | "USING" "(" id_list ")" ;
where_opt: %empty | "WHERE" expr ;
group_opt: %empty | "GROUP" "BY" expr_list having_opt ;
having_opt: %empty | "HAVING" expr ;
order_opt: %empty | "ORDER" "BY" sort_list ;
sort_list: sort_item | sort_list "," sort_item ;
sort_item: expr sort_dir ;
sort_dir: %empty | "ASC" | "DESC" ;
limit_opt: %empty | "LIMIT" expr | "LIMIT" expr "OFFSET" expr | "LIMIT" expr "," expr ;

/* INSERT, UPDATE, DELETE */
insert: insert_cmd "INTO" qualified_name column_list_opt insert_source ;
insert_cmd: "INSERT" | "INSERT" "OR" conflict_action | "REPLACE" ;
conflict_action: "ROLLBACK" | "ABORT" | "FAIL" | "IGNORE" | "REPLACE" ;
column_list_opt: %empty | "(" id_list ")" ;
insert_source: select | "DEFAULT" "VALUES" ;
update: "UPDATE" or_opt qualified_name "SET" set_list from_opt where_opt ;
or_opt: %empty | "OR" conflict_action ;
set_list: set_item | set_list "," set_item ;
set_item: nm "=" expr | "(" id_list ")" "=" expr ;
delete: "DELETE" "FROM" qualified_name where_opt ;

/* CREATE, DROP, ALTER */
create_table: "CREATE" temp_opt "TABLE" if_not_exists qualified_name table_def ;
table_def: "(" column_defs ")" table_options | "(" column_defs "," table_constraints ")" table_options
         | "AS" select ;
table_options: %empty | "WITHOUT" nm ;
temp_opt: %empty | "TEMP" | "TEMPORARY" ;
if_not_exists: %empty | "IF" "NOT" "EXISTS" ;
if_exists: %empty | "IF" "EXISTS" ;
column_defs: column_def | column_defs "," column_def ;
column_def: nm type_opt column_constraints ;
type_opt: %empty | type_name ;
type_name: type_words | type_words "(" signed ")" | type_words "(" signed "," signed ")" ;
type_words: "identifier" | type_words "identifier" ;
signed: "number" | "+" "number" | "-" "number" ;
column_constraints: %empty | column_constraints column_constraint ;
column_constraint: "CONSTRAINT" nm
                 | "PRIMARY" "KEY" sort_dir conflict_clause autoincrement_opt
                 | "NOT" "NULL" conflict_clause | "NULL" | "UNIQUE" conflict_clause
                 | "CHECK" "(" expr ")" | "DEFAULT" default_value | "COLLATE" nm
                 | "REFERENCES" nm column_list_opt fk_actions ;
autoincrement_opt: %empty | "AUTOINCREMENT" ;
conflict_clause: %empty | "ON" "CONFLICT" conflict_action ;
default_value: literal | "+" "number" | "-" "number" | "(" expr ")" | "identifier" ;
fk_actions: %empty | fk_actions fk_action ;
fk_action: "ON" "DELETE" ref_action | "ON" "UPDATE" ref_action ;
ref_action: "SET" "NULL" | "SET" "DEFAULT" | "CASCADE" | "RESTRICT" | "NO" "ACTION" ;
table_constraints: table_constraint | table_constraints "," table_constraint ;
table_constraint: constraint_name table_constraint_body ;
constraint_name: %empty | "CONSTRAINT" nm ;
table_constraint_body: "PRIMARY" "KEY" "(" indexed_list ")" conflict_clause
                     | "UNIQUE" "(" indexed_list ")" conflict_clause
                     | "CHECK" "(" expr ")"
                     | "FOREIGN" "KEY" "(" id_list ")" "REFERENCES" nm column_list_opt fk_actions ;
create_index: "CREATE" unique_opt "INDEX" if_not_exists qualified_name "ON" nm
              "(" indexed_list ")" where_opt ;
unique_opt: %empty | "UNIQUE" ;
indexed_list: indexed_item | indexed_list "," indexed_item ;
indexed_item: expr sort_dir ;
create_view: "CREATE" temp_opt "VIEW" if_not_exists qualified_name column_list_opt "AS" select ;
drop: "DROP" "TABLE" if_exists qualified_name | "DROP" "INDEX" if_exists qualified_name
    | "DROP" "VIEW" if_exists qualified_name ;
alter: "ALTER" "TABLE" qualified_name alter_action ;
alter_action: "RENAME" "TO" nm | "RENAME" column_opt nm "TO" nm | "ADD" column_opt column_def
            | "DROP" column_opt nm ;
column_opt: %empty | "COLUMN" ;

/* Expressions */
literal: "number" | "string" | "blob" | "NULL" | "CURRENT_DATE" | "CURRENT_TIME"
       | "CURRENT_TIMESTAMP" ;
expr_list: expr | expr_list "," expr ;
like_op: "LIKE" | "GLOB" | "REGEXP" | "MATCH" ;
expr: literal
    | "parameter"
    | nm
    | nm "." nm
    | nm "." nm "." nm
    | "(" expr_list ")"
    | "(" select ")"
    | "EXISTS" "(" select ")"
    | "CAST" "(" expr "AS" type_name ")"
    | nm "(" args ")"
    | "CASE" case_operand when_list else_opt "END"
    /* The bounds of BETWEEN hold expressions joined by AND of their own only in
       parentheses: where "a BETWEEN b AND c" could be read two ways, the
       BETWEEN rule, listed first, wins. */
    | expr "BETWEEN" expr "AND" expr %prec BETWEEN
    | expr "NOT" "BETWEEN" expr "AND" expr %prec BETWEEN
    | expr "AND" expr
    | expr "OR" expr
    | expr "<" expr | expr ">" expr | expr "<=" expr | expr ">=" expr
    | expr "=" expr | expr "<>" expr
    | expr "&" expr | expr "|" expr | expr "<<" expr | expr ">>" expr
    | expr "+" expr | expr "-" expr
    | expr "*" expr | expr "/" expr | expr "%" expr
    | expr "||" expr | expr "->" expr
    | expr like_op expr %prec LIKE
    | expr like_op expr "ESCAPE" expr %prec LIKE
    | expr "NOT" like_op expr %prec LIKE
    | expr "NOT" like_op expr "ESCAPE" expr %prec LIKE
    | expr "IS" expr
    | expr "ISNULL" | expr "NOTNULL" | expr "NOT" "NULL"
    | expr "IN" "(" ")" | expr "IN" "(" expr_list ")" | expr "IN" "(" select ")"
    | expr "NOT" "IN" "(" ")" | expr "NOT" "IN" "(" expr_list ")"
    | expr "NOT" "IN" "(" select ")"
    | "NOT" expr
    | "-" expr %prec BITNOT | "+" expr %prec BITNOT | "~" expr
    | expr "COLLATE" nm
    ;
args: %empty | "*" | distinct_opt expr_list ;
case_operand: %empty | expr ;
when_list: "WHEN" expr "THEN" expr | when_list "WHEN" expr "THEN" expr ;
else_opt: %empty | "ELSE" expr ;

%%

namespace {

// The keywords of the grammar, by their upper-case spelling.
const std::map<std::string, int>& keywords() {
    static const std::map<std::string, int> table = {
        {"ABORT", ABORT}, {"ACTION", ACTION}, {"ADD", ADD}, {"ALL", ALL}, {"ALTER", ALTER},
        {"AND", AND}, {"AS", AS}, {"ASC", ASC}, {"AUTOINCREMENT", AUTOINCREMENT},
        {"BEGIN", BEGIN_}, {"BETWEEN", BETWEEN}, {"BY", BY}, {"CASCADE", CASCADE},
        {"CASE", CASE}, {"CAST", CAST}, {"CHECK", CHECK}, {"COLLATE", COLLATE},
        {"COLUMN", COLUMN}, {"COMMIT", COMMIT}, {"CONFLICT", CONFLICT},
        {"CONSTRAINT", CONSTRAINT}, {"CREATE", CREATE}, {"CROSS", CROSS},
        {"CURRENT_DATE", CURRENT_DATE}, {"CURRENT_TIME", CURRENT_TIME},
        {"CURRENT_TIMESTAMP", CURRENT_TIMESTAMP}, {"DEFAULT", DEFAULT}, {"DEFERRED", DEFERRED},
        {"DELETE", DELETE}, {"DESC", DESC}, {"DISTINCT", DISTINCT}, {"DROP", DROP},
        {"ELSE", ELSE}, {"END", END}, {"ESCAPE", ESCAPE}, {"EXCEPT", EXCEPT},
        {"EXCLUSIVE", EXCLUSIVE}, {"EXISTS", EXISTS}, {"FAIL", FAIL}, {"FOREIGN", FOREIGN},
        {"FROM", FROM}, {"FULL", FULL}, {"GLOB", GLOB}, {"GROUP", GROUP}, {"HAVING", HAVING},
        {"IF", IF}, {"IGNORE", IGNORE}, {"IMMEDIATE", IMMEDIATE}, {"IN", IN}, {"INDEX", INDEX},
        {"INNER", INNER}, {"INSERT", INSERT}, {"INTERSECT", INTERSECT}, {"INTO", INTO},
        {"IS", IS}, {"ISNULL", ISNULL}, {"JOIN", JOIN}, {"KEY", KEY}, {"LEFT", LEFT},
        {"LIKE", LIKE}, {"LIMIT", LIMIT}, {"MATCH", MATCH}, {"NATURAL", NATURAL}, {"NO", NO},
        {"NOT", NOT}, {"NOTNULL", NOTNULL}, {"NULL", NULL_}, {"OFFSET", OFFSET}, {"ON", ON},
        {"OR", OR}, {"ORDER", ORDER}, {"OUTER", OUTER}, {"PRIMARY", PRIMARY},
        {"REFERENCES", REFERENCES}, {"REGEXP", REGEXP}, {"RENAME", RENAME},
        {"REPLACE", REPLACE}, {"RESTRICT", RESTRICT}, {"RIGHT", RIGHT}, {"ROLLBACK", ROLLBACK},
        {"SELECT", SELECT}, {"SET", SET}, {"TABLE", TABLE}, {"TEMP", TEMP},
        {"TEMPORARY", TEMPORARY}, {"THEN", THEN}, {"TO", TO}, {"TRANSACTION", TRANSACTION},
        {"UNION", UNION}, {"UNIQUE", UNIQUE}, {"UPDATE", UPDATE}, {"USING", USING},
        {"VALUES", VALUES}, {"VIEW", VIEW}, {"WHEN", WHEN}, {"WHERE", WHERE},
        {"WITH", WITH}, {"WITHOUT", WITHOUT}, {"RECURSIVE", RECURSIVE},
        {"MATERIALIZED", MATERIALIZED},
    };
    return table;
}

// The punctuation of the grammar.
const std::map<std::string, int>& operators() {
    static const std::map<std::string, int> table = {
        {";", SEMI}, {"(", LP}, {")", RP}, {",", COMMA}, {".", DOT}, {"*", STAR},
        {"+", PLUS}, {"-", MINUS}, {"/", SLASH}, {"%", REM}, {"=", EQ}, {"==", EQ},
        {"<>", NE}, {"!=", NE}, {"<", LT}, {"<=", LE}, {">", GT}, {">=", GE},
        {"||", CONCAT}, {"&", BITAND}, {"|", BITOR}, {"~", BITNOT}, {"<<", LSHIFT},
        {">>", RSHIFT}, {"->", PTR}, {"->>", PTR},
    };
    return table;
}

}  // namespace

// Takes the parser's context; answers the next token's number.
static int dbasql_lex(DBASQL_STYPE* value, dba::ParseContext* ctx) {
    *value = 0;
    ctx->previous = ctx->last;
    ctx->last = ctx->lexer.next();
    using Kind = dba::SqlToken::Kind;
    switch (ctx->last.kind) {
        case Kind::End: return END_OF_INPUT;
        case Kind::Word: {
            auto found = keywords().find(dba::SqlLexer::upper(ctx->last.text));
            return found == keywords().end() ? ID : found->second;
        }
        case Kind::QuotedName: return ID;
        case Kind::String: return STRING;
        case Kind::Number: return NUMBER;
        case Kind::Blob: return BLOB;
        case Kind::Variable: return VARIABLE;
        case Kind::Operator: {
            auto found = operators().find(std::string(ctx->last.text));
            return found == operators().end() ? DBASQL_UNDEF : found->second;
        }
        case Kind::Illegal: break;
    }
    return DBASQL_UNDEF;
}

// Records where the parse failed and the tokens that could have stood there.
static int yyreport_syntax_error(const yypcontext_t* context, dba::ParseContext* ctx) {
    auto& report = ctx->report;
    report.ok = false;
    report.offset = ctx->last.offset;
    report.length = ctx->last.length;
    yysymbol_kind_t expected[YYNTOKENS];
    int n = yypcontext_expected_tokens(context, expected, YYNTOKENS);
    for (int i = 0; i < n; ++i) {
        std::string name = yysymbol_name(expected[i]);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            name = name.substr(1, name.size() - 2);
        }
        report.expected.push_back(name);
    }
    return 0;
}

// Takes a message from the parser (memory exhausted); marks the parse failed.
static void dbasql_error(dba::ParseContext* ctx, const char*) {
    ctx->report.ok = false;
    ctx->report.offset = ctx->last.offset;
    ctx->report.length = ctx->last.length;
}

namespace dba {

namespace {

// Takes a token the grammar offers and the token before the failing one;
// answers whether PostgreSQL takes it too.
bool postgresql_takes(const std::string& token, const SqlToken& previous) {
    static const char* const kSqliteOnly[] = {
        "ABORT", "AUTOINCREMENT", "CONFLICT", "DEFERRED", "EXCLUSIVE", "FAIL", "GLOB",
        "IGNORE", "IMMEDIATE", "MATCH", "REGEXP", "REPLACE", "WITHOUT", "->", "blob",
    };
    for (const char* only : kSqliteOnly) {
        if (token == only) return false;
    }
    // A bare * needs a FROM on PostgreSQL before anything ends the select list.
    if (previous.kind == SqlToken::Kind::Operator && previous.text == "*") {
        static const char* const kNeedFrom[] = {
            ";", "end of query", "UNION", "INTERSECT", "EXCEPT", "ORDER", "LIMIT",
            "WHERE", "GROUP", "HAVING",
        };
        for (const char* after : kNeedFrom) {
            if (token == after) return false;
        }
    }
    // INSERT OR ... and UPDATE OR ... are SQLite's conflict clauses.
    if (token == "OR" && previous.kind == SqlToken::Kind::Word) {
        std::string word = SqlLexer::upper(previous.text);
        if (word == "INSERT" || word == "UPDATE") return false;
    }
    return true;
}

}  // namespace

SyntaxReport check_syntax(std::string_view text, SqlDialect dialect) {
    ParseContext ctx{SqlLexer(text, 0, dialect), SqlToken{}, SqlToken{}, SyntaxReport{}};
    dbasql_parse(&ctx);
    if (dialect == SqlDialect::PostgreSQL && !ctx.report.ok) {
        auto& list = ctx.report.expected;
        std::erase_if(list, [&](const std::string& t) { return !postgresql_takes(t, ctx.previous); });
    }
    return ctx.report;
}

}  // namespace dba
