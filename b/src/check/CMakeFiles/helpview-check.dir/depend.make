# Empty dependencies file for helpview-check.
# This may be replaced when dependencies are built.
