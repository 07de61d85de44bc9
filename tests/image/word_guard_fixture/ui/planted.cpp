// Words chosen outside the catalogue, which the guard must report line by line.
std::string_view a(const DisplayLocale& locale) { return locale.pick("是", "Yes"); }
std::string_view b(Language l) { return l == Language::Chinese ? "Yes" : "No"; }
const char* c = "确定";
// "注释" in a comment is no text.
