# Sourced by the windowed runners. check_pictures SIZE FILE...: says what is wrong with each
# picture that is missing, is not SIZE (WIDTHxHEIGHT) or is nearly flat; fails if any is.
check_pictures() {
  local size="$1" status=0 file width height colours
  shift
  for file in "$@"; do
    if [ ! -s "$file" ]; then
      echo "missing picture: $file"
      status=1
      continue
    fi
    read -r width height colours < <(identify -format '%w %h %k\n' "$file")
    if [ "${width}x${height}" != "$size" ]; then
      echo "$file is ${width}x${height}, not $size"
      status=1
    fi
    # A blank or nearly flat frame means nothing was drawn.
    if [ "$colours" -lt 200 ]; then
      echo "$file has only $colours colours: nothing much was drawn"
      status=1
    fi
  done
  return "$status"
}
