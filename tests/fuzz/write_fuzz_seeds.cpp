// Writes the test suite's sample BMP files into a folder, as the fuzzer's seeds.
#include <fstream>
#include <iostream>

#include "tests/support/bmp_builder.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: write_fuzz_seeds FOLDER\n";
        return 2;
    }
    for (const auto& [name, bytes] : TestSupport::SampleFiles()) {
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::cerr << "cannot write " << name << '\n';
            return 1;
        }
    }
    return 0;
}
