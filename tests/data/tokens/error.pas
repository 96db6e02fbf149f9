x := 'it''s'#13#10;
y := 'open
