# CMAKE generated file: DO NOT EDIT!
# Timestamp file for custom commands dependencies management for helpview_man_pages.
