// Build tool: joins XRC documents into one resource-language module.
//
// Each input is a whole XRC document; the objects inside its <resource> element are copied, in the
// order of the inputs, into one <resource> element of the output. A missing input is skipped, so
// the module can be kept in as many files as there are parts of the program that need templates.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: xrc_merge OUT [IN...]\n");
        return 2;
    }
    std::string body;
    for (int a = 2; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        if (!in) continue;
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        size_t open = text.find("<resource");
        size_t openEnd = open == std::string::npos ? open : text.find('>', open);
        size_t close = text.rfind("</resource>");
        if (openEnd == std::string::npos || close == std::string::npos || close < openEnd) {
            std::fprintf(stderr, "%s: no <resource> element\n", argv[a]);
            return 1;
        }
        body += "<!-- " + std::string(argv[a]).substr(std::string(argv[a]).find_last_of('/') + 1) +
                " -->";
        body += text.substr(openEnd + 1, close - openEnd - 1);
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">\n"
        << body << "</resource>\n";
    return out ? 0 : 1;
}
