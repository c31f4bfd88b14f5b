# Bash completion for vulmek, vulmek-levels and vulmek-sim. The words come from
# each program's own --help (its commands, then the options of the command being
# typed), so they never fall behind the programs. Installed for vulmek; source
# this file to have it for the other two.
_vulmek_complete() {
  local cur=${COMP_WORDS[COMP_CWORD]} prog=${COMP_WORDS[0]} cmd=() words
  if [[ ${prog##*/} == vulmek-levels ]]; then
    if [[ $COMP_CWORD -eq 1 ]]; then
      words=$("$prog" --help 2>/dev/null | sed -n '/^Subcommands:/,/^$/s/^  \([a-z]\+\) .*/\1/p')
      [[ $cur == -* ]] && words="--help --version"
      mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
      return
    fi
    cmd=("${COMP_WORDS[1]}")
  fi
  if [[ $cur == -* ]]; then
    words=$("$prog" "${cmd[@]}" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
    return
  fi
  # Anything else is a file or a folder (scripts, level files, --store, --data).
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _vulmek_complete vulmek vulmek-levels vulmek-sim
