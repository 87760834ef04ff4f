#!/usr/bin/env bash
# Runs check_sizes.py on made-up files whose braces a plain count would get
# wrong, and compares what it reports.
# Usage: check_sizes_test.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

body() {  # count: that many lines of a body
  for ((i = 0; i < $1; i++)); do echo "  x += $i;"; done
}

# Exactly 80 lines, with braces in literals and comments: within the limit.
{
  echo 'namespace app {'
  echo 'int Fits(int x) {'
  echo '  const char* a = "}}";  // }'
  echo "  char b = '}';"
  echo '  const char* c = R"x(} "} )x";'
  echo '  /* } { */'
  echo "  int d = 1'000;"
  body 72
  echo '  return x;'
  echo '}'
  echo '}  // namespace app'
} >"$dir/fits.cpp"

# A constructor with braced initialisers, 81 lines with a lambda inside,
# and a table at namespace scope that is no function.
{
  echo 'class Widget {'
  echo ' public:'
  echo '  Widget();'
  echo '};'
  echo 'const int kTable[] = {'
  for ((i = 0; i < 90; i++)); do echo "  $i,"; done
  echo '};'
  echo 'Widget::Widget()'
  echo '    : a_{1}, b_(2) {'
  echo '  auto f = [](int y) {'
  body 75
  echo '  };'
  echo '  f(1);'
  echo '}'
} >"$dir/widget.cpp"

# Over 500 lines, all of them short functions.
for ((i = 0; i < 101; i++)); do
  printf 'int F%d() {\n  return %d;\n}\n\n\n' "$i" "$i"
done >"$dir/long.cpp"

expected="$dir/widget.cpp:97: function Widget::Widget is 81 lines (at most 80)
$dir/long.cpp: 505 lines (at most 500)
sizes: 2 file(s) or function(s) too long"
set +e
actual=$(python3 "$root/cmake/check_sizes.py" "$root" "$dir/fits.cpp" "$dir/widget.cpp" "$dir/long.cpp")
status=$?
set -e
if [[ $actual != "$expected" || $status -ne 1 ]]; then
  echo "check_sizes.py reported (status $status):"
  echo "$actual"
  echo "expected (status 1):"
  echo "$expected"
  exit 1
fi
echo "check_sizes.py: made-up files measured as expected"
