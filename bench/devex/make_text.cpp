// Writes text-like data for the DEVEX benchmark: words of a small vocabulary
// drawn with a skewed distribution, sentences and lines, numbers now and then.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_text SIZE OUTPUT\n");
    return 2;
  }
  unsigned long long size = std::strtoull(argv[1], nullptr, 10);
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  const char* syllables[] = {"ka", "lo",  "mi", "ne", "tu", "ra", "si", "po", "de", "an",
                             "er", "ing", "th", "or", "ve", "st", "qu", "el", "is", "om"};
  std::vector<std::string> vocabulary;
  unsigned x = 2024;
  auto next = [&]() { return x = x * 1103515245u + 12345u, (x >> 8) & 0xFFFFFF; };
  for (int i = 0; i < 4000; ++i) {
    std::string w;
    int n = 1 + next() % 4;
    for (int k = 0; k < n; ++k) w += syllables[next() % 20];
    vocabulary.push_back(w);
  }
  std::string line;
  unsigned long long written = 0;
  int sentence = 0;
  while (written < size) {
    // Skewed choice: small indexes far more often (roughly Zipf).
    unsigned r = next();
    unsigned index = static_cast<unsigned>((static_cast<unsigned long long>(r % 4000) * (r % 4000)) / 4000);
    std::string word = vocabulary[index];
    if (sentence == 0) word[0] = static_cast<char>(word[0] - 32);
    if (next() % 50 == 0) word = std::to_string(next() % 10000);
    line += word;
    ++sentence;
    if (sentence > 6 && next() % 8 == 0) {
      line += next() % 5 == 0 ? "," : ".";
      sentence = 0;
    }
    line += ' ';
    if (line.size() > 70) {
      line.back() = '\n';
      std::fwrite(line.data(), 1, line.size(), out);
      written += line.size();
      line.clear();
    }
  }
  std::fclose(out);
  return 0;
}
