// The resource compiler: reads a resource script and writes C++ source that
// registers its resources under a module name (-m, for a program), or the
// resource table of a module loaded at run time (-t).
//
//   ky_rc [-I dir]... (-m MODULE | -t) -o OUTPUT.cpp [-d DEPFILE] SCRIPT.rc
//
// Faults are reported on stderr as "file:line: error: message"; the exit
// status is then 1 and no output is written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/rc/code_generator.h"
#include "tools/rc/parser.h"
#include "tools/rc/preprocessor.h"

namespace {

int usage() {
    std::cerr << "usage: ky_rc [-I dir]... (-m MODULE | -t) -o OUTPUT.cpp [-d DEPFILE] "
                 "SCRIPT.rc\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> include_dirs;
    std::string module;
    std::string output;
    std::string depfile;
    std::string script;
    bool table = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (arg == "-I") {
            std::string dir;
            if (!value(dir)) return usage();
            include_dirs.push_back(dir);
        } else if (arg.rfind("-I", 0) == 0) {
            include_dirs.push_back(arg.substr(2));
        } else if (arg == "-m") {
            if (!value(module)) return usage();
        } else if (arg == "-t") {
            table = true;
        } else if (arg == "-o") {
            if (!value(output)) return usage();
        } else if (arg == "-d") {
            if (!value(depfile)) return usage();
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            if (!script.empty()) return usage();
            script = arg;
        }
    }
    if (script.empty() || module.empty() == !table || output.empty()) return usage();

    try {
        rc::Preprocessor pre(include_dirs);
        pre.run(script);
        rc::Parser parser(pre);
        const rc::CompiledScript compiled = parser.parse();
        const std::string script_name = std::filesystem::path(script).filename().string();
        const std::string source = table
                                       ? rc::CodeGenerator::generate_table(compiled, script_name)
                                       : rc::CodeGenerator::generate(compiled, module, script_name);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << source;
        out.close();
        if (!out) {
            std::cerr << output << ": error: cannot write the output\n";
            std::remove(output.c_str());
            return 1;
        }
        if (!depfile.empty()) {
            std::ofstream dep(depfile, std::ios::trunc);
            dep << output << ":";
            for (const auto& f : pre.files_read())
                dep << " \\\n  " << f;
            dep << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
