#pragma once

namespace glimvora::vt {

// Where the model's rows stand on the terminal and where its cursor starts.
struct Placement {
  int band_top = 0;       // 0-based terminal row of the model's row 0; < 0 above the top
  int cursor_column = 0;  // the model's cursor, 0-based
  int cursor_row = 0;
  // The band's top rows that hold the user's earlier output: those above the
  // cursor's row, and that row too when the cursor stands past its start.
  int user_rows = 0;
};

// With the terminal's cursor at 1-based (row, column) of a terminal with
// `height` rows, the band of `model_rows` starts at the cursor's row, or
// higher where it would not fit below: row min(row, height - model_rows + 1).
inline Placement place_band(int row, int column, int height, int model_rows = 25, int model_columns = 80) {
  auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); };
  row = clamp(row, 1, height);
  const int band_start = row < height - model_rows + 1 ? row : height - model_rows + 1;
  Placement p;
  p.band_top = band_start - 1;
  p.cursor_row = clamp(row - band_start, 0, model_rows - 1);
  p.cursor_column = clamp(column - 1, 0, model_columns - 1);
  p.user_rows = p.cursor_row + (column > 1 ? 1 : 0);
  return p;
}

}  // namespace glimvora::vt
