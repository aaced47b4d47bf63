# Compiler launcher of the compile-on-its-own checks: runs the compile
# command with -fsyntax-only, then leaves an empty object file behind so
# the build tool sees the file as checked until it or a header changes.
object=
previous=
for argument in "$@"; do
  if [ "$previous" = "-o" ]; then object=$argument; fi
  previous=$argument
done
"$@" -fsyntax-only || exit
if [ -n "$object" ]; then : > "$object"; fi
