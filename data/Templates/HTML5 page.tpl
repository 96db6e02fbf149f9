<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Untitled page</title>
<link rel="stylesheet" href="style.css">
</head>
<body>

<h1>Heading</h1>

<p>Your text goes here.</p>

</body>
</html>
