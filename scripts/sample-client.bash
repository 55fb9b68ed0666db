# The sample client folder that ./run.sh starts MicroDepot and UiForge on (sourced by run.sh and by
# the tests). TOOL is make-sample-client, DIR the folder.

# A folder that is missing or empty has not been written yet; any other is the operator's, whatever
# it lacks (without Config.ini MicroDepot runs on its defaults and says so in its log).
sample_client_unwritten() {  # DIR
  [[ ! -d "$1" ]] || [[ -z "$(ls -A -- "$1")" ]]
}

# MicroDepot: the whole folder, written once; its settings and lists are the operator's from then on.
sample_client_for_microdepot() {  # TOOL DIR
  if sample_client_unwritten "$2"; then
    "$1" "$2"
  fi
}

# UiForge: the whole folder when there is none yet; after that, when the tool is newer than the
# designer's part (new screens name new pictures), that part alone is written again, and what
# MicroDepot's window saved there (Config.ini, the resource and block lists) stays as it is.
sample_client_for_designer() {  # TOOL DIR
  if sample_client_unwritten "$2"; then
    "$1" "$2"
  elif [[ ! -f "$2/UiForge/GUI_Config.ini" || "$1" -nt "$2/UiForge/GUI_Config.ini" ]]; then
    "$1" "$2" --designer-only
  fi
}
